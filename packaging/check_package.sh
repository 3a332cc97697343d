#!/usr/bin/env bash
# check_package.sh BUILD_DIR VERSION: builds the Debian package in BUILD_DIR/package and
# checks it without installing it: its control fields, its file list, and the packaged
# kalto-tool run from an extracted copy.
set -euo pipefail
build=$1
version=$2
out=$build/package
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$out/kalto_${version}_${arch}.deb
[ -f "$deb" ] || { echo "missing $deb"; ls "$out"; exit 1; }

fail=0
expect() { # expect WHAT PATTERN TEXT
  if ! grep -qE "$2" <<<"$3"; then echo "package: $1 not found (/$2/)"; fail=1; fi
}
control=$(dpkg-deb --field "$deb")
expect "package name" '^Package: kalto$' "$control"
expect "version" "^Version: ${version}\$" "$control"
expect "architecture" "^Architecture: ${arch}\$" "$control"
expect "maintainer" '^Maintainer: .+' "$control"
expect "description" '^Description: .+' "$control"
# Computed from the binaries' shared libraries, so Qt, libnetcdf and the C++ library appear.
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libnetcdf libstdc\\+\\+6 libc6; do expect "dependency $lib" "(^|, )$lib" "$depends"; done

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/kalto ./usr/bin/kalto-tool ./usr/bin/kalto-sim \
            ./usr/share/applications/kalto.desktop ./usr/share/icons/hicolor/scalable/apps/kalto.svg \
            ./usr/share/man/man1/kalto.1.gz ./usr/share/man/man1/kalto-tool.1.gz ./usr/share/man/man1/kalto-sim.1.gz; do
  expect "file $path" " ${path//./\\.}\$" "$contents"
done

root=$out/extracted
dpkg-deb --extract "$deb" "$root"
for program in kalto kalto-tool kalto-sim; do
  if readelf -S "$root/usr/bin/$program" | grep -qE '\.symtab|\.debug_info'; then echo "package: $program is not stripped"; fail=1; fi
done
help=$("$root/usr/bin/kalto-tool" --help)
expect "kalto-tool --help" '^usage: kalto-tool ' "$help"
man=$(zcat "$root/usr/share/man/man1/kalto-tool.1.gz")
expect "man page title" '^\.TH "?KALTO-TOOL"? 1' "$man"
exit $fail
