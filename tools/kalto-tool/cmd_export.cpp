// kalto-tool export: the ASCII export of data files (FILE.ASC beside each FILE).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/ascii_export_batch.h"
#include "progress_line.h"

namespace kalto::tool {

namespace {

struct Options {
    bool circular = false;
    std::vector<std::string> paths;
};

// Why a file was not written, "" when it was.
std::string problemOf(AsciiOutcome outcome, const std::string& path) {
    // Each outcome maps to one message naming the file. An empty string means the file was
    // written, and the caller uses that as its test.
    switch (outcome) {
    case AsciiOutcome::Written: return {};
    case AsciiOutcome::MissingInput: return "'" + path + "' does not exist";
    case AsciiOutcome::UnknownCode: return "'" + path + "' is not a data file of a known kind";
    case AsciiOutcome::OutputFailed: return "could not write '" + path + ".ASC'";
    case AsciiOutcome::ReadFailed: return "'" + path + "' holds fewer records than its header counts";
    }
    // Reached only for a value outside the listed enumerators, which is then also treated as
    // written.
    return {};
}

int runExport(const CommandContext& context, const Options& o) {
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    ProgressLine progress;
    int status = kExitDone;
    // Two files at a time: one is formatted (on every core) while the other is flushed.
    const AsciiExportBatch batch(files(), o.paths, dirs.temp, o.circular, 2);
    for (size_t i = 0; i < o.paths.size(); ++i) {
        const std::string& path = o.paths[i];
        // Worked example: the third of ten files "a.BRT" shows "3 / 10 files: a.BRT".
        progress.show(std::to_string(i + 1) + " / " + std::to_string(o.paths.size()) + " files: " + path);
        const std::string problem = problemOf(batch.outcome(i), path);
        if (problem.empty()) continue;
        // The progress line is cleared before the error is printed, so the message does not land
        // on top of it.
        progress.clear();
        std::fprintf(stderr, "kalto-tool export: %s\n", problem.c_str());
        // The loop goes on after a failure, so every failing file is reported and the exit status
        // is failed if any file failed.
        status = kExitFailed;
    }
    return status;
}

CommandWork declareExport(CLI::App& command) {
    auto o = std::make_shared<Options>();
    command.add_option("FILE", o->paths, "Data files; FILE.ASC is written beside each")->required();
    command.add_flag("--circular", o->circular, "Name the polarisations lcp/rcp instead of h/v");
    return [o](const CommandContext& context) { return runExport(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(export_, "export", "ASCII export of data files", declareExport);

} // namespace kalto::tool
