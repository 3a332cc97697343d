#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kalto {

// The fixed choice lists of a measurement definition. An MDF stores the 0-based position
// of the chosen entry (a choice index); the entries' texts are what the editor lists and
// what the text report prints. Where a value is stored instead of a position (periods in
// seconds), the value is the leading number of the entry's text times 60.
struct ChoiceList {
    std::span<const char* const> texts;
    int size() const { return static_cast<int>(texts.size()); }
    bool contains(int index) const { return index >= 0 && index < size(); }
    // The entry's text, or "" for a position outside the list.
    const char* text(int index) const { return contains(index) ? texts[static_cast<size_t>(index)] : ""; }
};

// BRT and HKD integration time (fields 5 and 6).
ChoiceList integrationTimes();
// "New Filename every:" (field 11c).
ChoiceList newFileIntervals();
// "Filename convention:" (field 11d).
ChoiceList filenameConventions();
// Sky-tip period (field 22).
ChoiceList skyTipPeriods();
// Raster period of the triggered start (field 28); minutes.
ChoiceList rasterPeriods();
// Frame trigger period (field 31); minutes.
ChoiceList frameTriggerPeriods();
// Astro-tracking internal calibration interval; minutes, "NEVER" first.
ChoiceList calibrationIntervals();
// Astro-tracking scan object.
ChoiceList scanObjects();
// Astro-scan sampling rate.
ChoiceList astroSamplingRates();

// Leading integer of an entry's text times 60 ("NEVER" gives 0); a position outside the
// list gives 0 as well.
int32_t entrySeconds(const ChoiceList& list, int index);
// The first position among the first `searched` entries whose seconds equal `seconds`.
std::optional<int> entryWithSeconds(const ChoiceList& list, int32_t seconds, int searched);

// Seconds of an integration-time choice (1, 2, 5, ... 60) and of a "new file every"
// choice (hours times 3600), as the batch transfer sends them; 0 outside the lists.
int32_t integrationSeconds(int index);
int32_t newFileSeconds(int index);

} // namespace kalto
