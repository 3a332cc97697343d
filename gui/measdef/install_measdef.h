#pragma once

namespace kalto {

class TForm1;
class TMeasDef;

// Creates the measurement definition editor for the main window and gives it the
// MeasureDef action; the editor lists the MDF/MBF directory of the configuration and
// relabels its calibration channels after every identity of the radiometer.
TMeasDef* installMeasDefWindows(TForm1& form);

} // namespace kalto
