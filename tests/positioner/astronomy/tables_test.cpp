/*
 * Checks that the coefficient tables compiled into the astronomy code equal their data files under
 * KALTO_ASTRONOMY_DATA, term by term and with exact floating-point equality. csvRows turns CSV
 * files into rows of numbers, and perturbationRows collects whitespace-separated words from a
 * sectioned text file. Each test first compares the number of terms with the number of rows and
 * then every field.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "positioner/astronomy/orbital_tables.h"
#include "positioner/astronomy/spa_tables.h"

namespace kalto::astro {
namespace {

// KALTO_ASTRONOMY_DATA is a directory path supplied from outside this file.
std::string dataFile(const std::string& name) { return std::string(KALTO_ASTRONOMY_DATA) + "/" + name; }

// The numbers of every row of a CSV file below its header (a first column that is a
// name is skipped).
std::vector<std::vector<double>> csvRows(const std::string& name, bool namedRows = false) {
    std::ifstream in(dataFile(name));
    // EXPECT rather than ASSERT reports a missing file and carries on. The caller's row-count
    // check then compares against zero rows.
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<double>> rows;
    std::string line;
    // The header line is read and discarded.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::string cell;
        std::vector<double> row;
        if (namedRows) std::getline(s, cell, ',');
        while (std::getline(s, cell, ',')) row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    return rows;
}

void expectSeries(std::span<const PeriodicTerm> terms, const std::string& file) {
    const auto rows = csvRows(file);
    ASSERT_EQ(terms.size(), rows.size()) << file;
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ((std::vector<double>{terms[i].a, terms[i].b, terms[i].c}), rows[i]) << file << " row " << i + 1;
}

TEST(EmbeddedTables, earthTermsEqualTheirFiles) {
    // Each power k has its own file, e.g. spa_L0.csv, spa_L1.csv and so on, for longitude,
    // latitude and radius.
    for (size_t k = 0; k < kEarthLongitude.size(); ++k) expectSeries(kEarthLongitude[k], "spa_L" + std::to_string(k) + ".csv");
    for (size_t k = 0; k < kEarthLatitude.size(); ++k) expectSeries(kEarthLatitude[k], "spa_B" + std::to_string(k) + ".csv");
    for (size_t k = 0; k < kEarthRadius.size(); ++k) expectSeries(kEarthRadius[k], "spa_R" + std::to_string(k) + ".csv");
}

TEST(EmbeddedTables, nutationTermsEqualTheirFile) {
    const auto rows = csvRows("spa_nutation.csv");
    ASSERT_EQ(kNutation.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& t = kNutation[i];
        // The five integer multipliers are widened to double so the whole term compares as one row
        // of nine numbers.
        const std::vector<double> row{double(t.y[0]), double(t.y[1]), double(t.y[2]), double(t.y[3]), double(t.y[4]),
                                      t.a, t.b, t.c, t.d};
        EXPECT_EQ(row, rows[i]) << "row " << i + 1;
    }
}

TEST(EmbeddedTables, orbitalElementsEqualTheirFile) {
    // The first column of each row is a name and is skipped. The twelve numbers follow in the
    // order compared below.
    const auto rows = csvRows("schlyter_elements.csv", true);
    ASSERT_EQ(kOrbitalElements.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& e = kOrbitalElements[i];
        EXPECT_EQ((std::vector<double>{e.n0, e.n1, e.i0, e.i1, e.w0, e.w1, e.a0, e.a1, e.e0, e.e1, e.m0, e.m1}), rows[i])
            << "row " << i + 1;
    }
}

// The perturbation file: a "[moon_terms]" and a "[planet_terms]" section of whitespace
// separated rows, '#' starting a comment.
struct PerturbationRows {
    std::vector<std::vector<std::string>> moon, planets;
};

PerturbationRows perturbationRows() {
    std::ifstream in(dataFile("schlyter_perturbations.txt"));
    PerturbationRows rows;
    std::vector<std::vector<std::string>>* section = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        // A header may appear anywhere on its line. The [moon_definitions] section switches
        // collection off, and lines before the first recognised section are ignored because
        // section starts null.
        if (line.find("[moon_terms]") != std::string::npos) section = &rows.moon;
        else if (line.find("[planet_terms]") != std::string::npos) section = &rows.planets;
        else if (line.find("[moon_definitions]") != std::string::npos) section = nullptr;
        // Everything from the first '#' is dropped. With no '#', find returns npos and substr
        // keeps the whole line.
        std::stringstream s(line.substr(0, line.find('#')));
        std::vector<std::string> cells;
        for (std::string cell; s >> cell;) cells.push_back(cell);
        if (section && !cells.empty()) section->push_back(cells);
    }
    return rows;
}

std::string targetName(PerturbedValue v) {
    // Any value other than Longitude or Latitude reads as "distance".
    return v == PerturbedValue::Longitude ? "longitude" : v == PerturbedValue::Latitude ? "latitude" : "distance";
}

// A moon row holds target, amplitude, cos or sin, four integer multipliers and a phase. A planet
// row starts with the planet name and has three multipliers. Both rows keep the phase in column 7.
TEST(EmbeddedTables, perturbationTermsEqualTheirFile) {
    const auto rows = perturbationRows();
    ASSERT_EQ(kMoonTerms.size(), rows.moon.size());
    for (size_t i = 0; i < rows.moon.size(); ++i) {
        const auto& t = kMoonTerms[i];
        const auto& r = rows.moon[i];
        EXPECT_EQ(targetName(t.target), r[0]);
        EXPECT_EQ(t.amplitude, std::stod(r[1]));
        EXPECT_EQ(t.cosine ? "cos" : "sin", r[2]);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(t.k[j], std::stoi(r[3 + j])) << "moon row " << i + 1;
        EXPECT_EQ(t.phase, std::stod(r[7]));
    }
    ASSERT_EQ(kPlanetTerms.size(), rows.planets.size());
    for (size_t i = 0; i < rows.planets.size(); ++i) {
        const auto& t = kPlanetTerms[i];
        const auto& r = rows.planets[i];
        EXPECT_EQ(bodyName(t.planet), r[0]);
        EXPECT_EQ(targetName(t.target), r[1]);
        EXPECT_EQ(t.amplitude, std::stod(r[2]));
        EXPECT_EQ(t.cosine ? "cos" : "sin", r[3]);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(t.k[j], std::stoi(r[4 + j])) << "planet row " << i + 1;
        EXPECT_EQ(t.phase, std::stod(r[7]));
    }
}

} // namespace
} // namespace kalto::astro
