#include "datafiles/ascii_format.h"

#include <cstring>
#include "common/cformat.h"
#include "common/timestamp.h"
#include "datafiles/fixed_format.h"

namespace kalto {

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kDegree = '\xB0';

float f32At(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

char* put(char* out, const char* text, size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}
template <size_t N> char* put(char* out, const char (&text)[N]) { return put(out, text, N - 1); }

// ", %6.2f " and its relatives: prefix, number, suffix.
template <size_t P, size_t S>
char* field(char* out, const char (&prefix)[P], float v, int width, int precision, const char (&suffix)[S]) {
    out = put(out, prefix);
    out = appendFixed(out, v, width, precision);
    return put(out, suffix);
}

std::string frequencyLine(const DataFileHeader& h) {
    std::string line;
    for (uint32_t i = 0; i < h.frequencyCount; ++i)
        line += cformat(i == 0 ? "%6.3f " : ", %6.3f ", double(h.frequencies[i]));
    return line + "   # Frequencies\r\n";
}

std::string degreeText(const char* text) {
    std::string s = text;
    for (auto& c : s)
        if (c == '@') c = kDegree;
    return s;
}

} // namespace

AsciiFormatter::AsciiFormatter(const DataFileHeader& header, bool circular)
    : header_(header), circular_(circular), n_(header.frequencyCount) {
    // Every value needs at most kMaxFixedText plus its separators; the time prefix and a
    // line end come on top.
    const size_t perValue = kMaxFixedText + 8;
    const size_t perLine = 96;
    switch (header.layout->kind) {
    case DataFileKind::TRK:
        maxRecordText_ = kTrackSubSamples * (perLine + (2 * size_t(n_) + 2) * perValue);
        break;
    default:
        maxRecordText_ = perLine + (2 * size_t(n_) + 6) * perValue;
        break;
    }
}

std::string AsciiFormatter::headerText() const {
    const DataFileHeader& h = header_;
    std::string s;
    switch (h.layout->kind) {
    case DataFileKind::BRT:
    case DataFileKind::TRK:
        s += h.layout->kind == DataFileKind::BRT ? "# BRT File\r\n" : "# TRK File\r\n";
        s += cformat("%d   # Number of Samples\r\n", h.count);
        s += cformat("%d   # Number of Frequencies\r\n", int(h.frequencyCount));
        s += frequencyLine(h);
        s += cformat("%5.1f   # Minimum Brightness Temp. in File\r\n", double(h.minimum));
        s += cformat("%5.1f   # Maximum Brightness Temp. in File\r\n", double(h.maximum));
        s += circular_ ? "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (lcp)) [K] , BT(F1 (rcp)) [K] , ... , "
                         "BT(Fn (rcp)) [K] , Elev. Ang [DEG],  Azi. Ang [DEG]\r\n"
                       : "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (h)) [K] , BT(F1 (v)) [K] , ... , "
                         "BT(Fn (v)) [K] , Elev. Ang [DEG],  Azi. Ang [DEG]\r\n";
        break;
    case DataFileKind::LIW:
    case DataFileKind::IWV: {
        const bool liw = h.layout->kind == DataFileKind::LIW;
        s += liw ? "# LIW File\r\n" : "# IWV File\r\n";
        s += cformat("%d   # Number of Samples\r\n", h.count);
        s += cformat(liw ? "%5.1f   # Minimum LWP/LWC/LWR in File\r\n" : "%5.1f   # Minimum IWV in File\r\n",
                     double(h.minimum));
        s += cformat(liw ? "%5.1f   # Maximum LWP/LWC/LWR in File\r\n" : "%5.1f   # Maximum IWV in File\r\n",
                     double(h.maximum));
        s += cformat("%d   # Time Reference (1=UTC, 0=Local)\r\n", h.timeReference);
        s += cformat("%d   # Retrieval Algorithm (0=LR, 1=QR, 2=NN)\r\n", h.algorithm);
        s += degreeText(liw ? "# Ye , Mo , Da , Ho , Mi , Se , LWP [g/m^2] , LWC [g/m^2] , LWR [g/m^2] , "
                              "Elev. Ang [@], Azi. Ang [@]\r\n"
                            : "# Ye , Mo , Da , Ho , Mi , Se , IWV [kg/m^2] , Elev. Ang [@], Azi. Ang [@]\r\n");
        break;
    }
    case DataFileKind::HKD:
        s += "# HKD File\r\n";
        s += cformat("%d   # Number of Samples\r\n", h.count);
        s += cformat("%d   # Number of Frequencies\r\n", int(h.frequencyCount));
        s += frequencyLine(h);
        s += "# Ye , Mo , Da , Ho , Mi , Se , Tenv [K] , TR1 [K] , ..... , SR1 [K] , ..... , P [hPa], RF\r\n";
        break;
    case DataFileKind::Unknown:
        break;
    }
    return s;
}

// "%02d , %02d , %02d , %02d , %02d , %02d " of year - 2000, month, day, hour, minute,
// second; the date part is rendered once per day.
char* AsciiFormatter::appendTime(char* out, int32_t time) {
    int64_t day = time / 86400;
    int64_t seconds = time % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --day;
    }
    if (day != cachedDay_) {
        const CalendarTime c = decodeTimestamp(time);
        char* p = datePrefix_;
        p = appendInt(p, c.year - 2000, 2);
        p = put(p, " , ");
        p = appendInt(p, c.month, 2);
        p = put(p, " , ");
        p = appendInt(p, c.day, 2);
        p = put(p, " , ");
        datePrefixLength_ = size_t(p - datePrefix_);
        cachedDay_ = day;
    }
    out = put(out, datePrefix_, datePrefixLength_);
    out = appendInt(out, int32_t(seconds / 3600), 2);
    out = put(out, " , ");
    out = appendInt(out, int32_t((seconds / 60) % 60), 2);
    out = put(out, " , ");
    out = appendInt(out, int32_t(seconds % 60), 2);
    return put(out, " ");
}

char* AsciiFormatter::appendRecord(char* out, const uint8_t* r) {
    int32_t time;
    std::memcpy(&time, r, 4);
    const uint32_t n = n_;
    switch (header_.layout->kind) {
    case DataFileKind::BRT:
        out = appendTime(out, time);
        for (uint32_t i = 0; i < 2 * n + 2; ++i) out = field(out, ", ", f32At(r + 4 + 4 * i), 6, 2, " ");
        return put(out, kCrLf);
    case DataFileKind::TRK: {
        const float elevation = f32At(r + 4);
        const float azimuth = f32At(r + 8);
        const uint8_t* values = r + 12;
        for (uint32_t k = 0; k < kTrackSubSamples; ++k) {
            out = appendTime(out, time);
            out = put(out, ", ");
            out = appendInt(out, int32_t(k), 2);
            out = put(out, " ");
            for (uint32_t i = 0; i < 2 * n; ++i) out = field(out, ", ", f32At(values + 4 * (2 * n * k + i)), 6, 2, " ");
            out = field(out, ", ", elevation, 6, 2, " ");
            out = field(out, ", ", azimuth, 6, 2, " ");
            out = put(out, kCrLf);
        }
        return out;
    }
    case DataFileKind::LIW:
        out = appendTime(out, time);
        out = field(out, ", ", f32At(r + 4), 5, 1, " ");
        out = field(out, ", ", f32At(r + 8), 5, 1, " ");
        out = field(out, ", ", f32At(r + 12), 5, 1, " ");
        out = field(out, ", ", f32At(r + 16), 6, 2, " ");
        out = field(out, ", ", f32At(r + 20), 6, 2, " ");
        return put(out, kCrLf);
    case DataFileKind::IWV:
        out = appendTime(out, time);
        out = field(out, ", ", f32At(r + 4), 5, 1, " ");
        out = field(out, ", ", f32At(r + 8), 6, 2, " ");
        out = field(out, ", ", f32At(r + 12), 6, 2, " ");
        return put(out, kCrLf);
    case DataFileKind::HKD:
        out = appendTime(out, time);
        for (uint32_t i = 0; i <= n; ++i) out = field(out, ", ", f32At(r + 4 + 4 * i), 5, 1, "  ");
        for (uint32_t i = 0; i < n; ++i) out = field(out, ", ", f32At(r + 8 + 4 * n + 4 * i), 5, 3, "  ");
        out = field(out, ", ", f32At(r + 8 + 8 * n), 6, 1, "");
        out = field(out, " , ", f32At(r + 12 + 8 * n), 1, 0, "");
        return put(out, kCrLf);
    case DataFileKind::Unknown:
        break;
    }
    return out;
}

} // namespace kalto
