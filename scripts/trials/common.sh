# Sourced by the trial scripts: a scratch folder with copies of the programs, and the
# samples a host kept.

# trials_begin NAME BUILD: makes $root (removed at exit unless the caller's $keep is 1),
# copies kalto-tool and kalto-sim into $root/bin and sets $tool and $sim. Copies, because
# a rebuild during a long series must not pull the programs away. A caller with more to
# undo at exit defines trials_extra_cleanup.
trials_begin() {
  local name=$1 build=$2
  [ -x "$build/tools/kalto-tool/kalto-tool" ] && [ -x "$build/sim/kalto-sim" ] ||
    { echo "$name: build kalto-tool and kalto-sim in $build first" >&2; exit 2; }
  root=$(mktemp -d "/tmp/kalto-$name.XXXXXX")
  chmod 755 "$root"
  trap trials_end EXIT
  mkdir -p "$root/bin"
  cp "$build/tools/kalto-tool/kalto-tool" "$build/sim/kalto-sim" "$root/bin/"
  chmod -R 755 "$root/bin"
  tool=$root/bin/kalto-tool
  sim=$root/bin/kalto-sim
}

trials_end() {
  jobs -p | xargs -r kill -9 2>/dev/null || true
  if declare -F trials_extra_cleanup >/dev/null; then trials_extra_cleanup; fi
  if [ "$keep" = 0 ]; then rm -rf "$root"; else echo "trials kept in $root"; fi
}

# samples_below BADFILE DIR...: "KIND TIME" for every record of the consistent data files
# below the directories (of the host working in $work); the names of the files that are
# not consistent are added to BADFILE.
samples_below() {
  local bad=$1
  shift
  while IFS= read -r -d '' f; do
    if "$tool" --workdir "$work" info "$f" >/dev/null 2>&1; then
      "$tool" --workdir "$work" samples "$f" | awk -F'\t' '{print $2, $3}'
    else
      echo "$f" >>"$bad"
    fi
  done < <(find "$@" -type f \( -name '*.BRT' -o -name '*.HKD' -o -name '*.TRK' -o -name '*.IWV' -o -name '*.LIW' \) \
             -print0 2>/dev/null)
}
