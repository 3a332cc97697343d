#pragma once
// Example measurement definitions for a new station (and for the simulated radiometer):
// constant angles, a general scan, astro-tracking of the sun and a run with sky tipping,
// and a batch of all of them, so that an operator can send a batch at once.
#include <string>
#include <vector>
#include "measdef/measurement_definition.h"

namespace kalto {

class Files;

struct ExampleDefinition {
    const char* fileName; // "ZENITH.MDF" ...
    MeasurementDefinition definition;
};
std::vector<ExampleDefinition> exampleDefinitions();
constexpr const char* kExampleBatchName = "EXAMPLES.MBF";

// Writes every example MDF and the batch into `directory` (with or without its "/"),
// leaving files of those names that exist already as they are. Returns the paths written.
std::vector<std::string> writeExampleDefinitions(Files& files, const std::string& directory);

} // namespace kalto
