#pragma once
// The polarisation difference of a stored BRT or TRK file, charted as the main window's
// live monitor charts it: per frequency the second polarisation (v, or rcp) minus the
// first (h, or lcp), over the time range the brightness temperature viewer shows.
//
// A sample whose two temperatures are not both valid chart values leaves a hole in its
// curve (the file keeps what the radiometer sent; the chart does not draw it), and so
// does a pause in the recording, by the live charts' rule. Long records are reduced to
// the first, lowest, highest and last point of each pixel column. The vertical axis
// holds every value drawn, with the live monitor's margin of 3 K above and below.
#include <cstdint>
#include <string>
#include <vector>
#include "datafiles/data_file_info.h"
#include "datafiles/live/column_reduction.h"
#include "datafiles/live/pol_diff_monitor.h"
#include "viewers/viewed_file.h"

namespace kalto {

class Files;

enum class PolDiffFileState {
    NoFile,    // nothing handed over yet, or the file could not be read
    NoPairs,   // the file holds no frequency, so no pair of polarisations
    NoSamples, // no record inside the time range
    Shown,
};

// The polarisation difference of one pair: NaN, the hole marker, unless both
// temperatures are valid chart values.
float polDiffOfPair(float first, float second);

// Pixel positions of a picture: x = left + (t - start) * (width - left) / (end - start),
// the live charts' mapping with the viewer's time range.
struct PolDiffFrame {
    double start = 0;
    double end = 1;
    int width = 0;
    int left = 50;
    double xOf(double t) const;
};

// Points between two holes, x in pixels and the value in K.
using PolDiffRun = std::vector<CurvePoint>;

struct PolDiffPicture {
    PolDiffFileState state = PolDiffFileState::NoFile;
    PolDiffAxis axis;                             // -3 .. +3 K until a value is seen
    std::vector<std::vector<PolDiffRun>> curves; // per frequency, its runs
};

class PolDiffFile {
public:
    // Reads a BRT or TRK file for charting; false (state NoFile) when it is not one or is
    // inconsistent.
    bool load(Files& files, const std::string& path);
    void close();

    PolDiffFileState state() const;
    const BtFileInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // The curves of the records the viewer draws for [frame.start, frame.end]; TRK
    // sub-samples every `subSampleStep`, 0.01 s apart each.
    PolDiffPicture picture(const PolDiffFrame& frame, uint32_t subSampleStep = 1) const;

private:
    BtFileInfo info_;
    std::string path_;
    ViewedFile file_;
    bool loaded_ = false;
};

// "No polarisation pairs in this file" and the like: what the window shows instead of
// curves; empty for Shown.
std::string polDiffStateText(PolDiffFileState state);

} // namespace kalto
