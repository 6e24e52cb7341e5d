// PDDX deflection exchange files: an INI-style text of named sections.
// [PDDX] declares the Delimiter (comma, semicolon, tab, space or the
// character) and the DecimalSymbol (. or ,) of lists and numbers; [Units]
// names the unit of LoadPlateRadius, Load (a force or a stress), Deflection,
// Temperature, SensorLocation and TestLocation (the chainage);
// [Device Configuration] gives LoadPlateRadius, NumberOfDeflectionSensors
// and DeflectionSensorXAxisDistances; each [Test Location n] gives
// TestLocation, optionally Side, Lane, DateTime, TestTemperatures (asphalt,
// surface, air), GPSCoordinates (latitude, longitude), Condition and
// Comment, then NumberOfDrops and DropData_1 .. DropData_n (the load, then
// one deflection per sensor). Lines opening with ; or # are comments.
#pragma once

#include <string_view>

#include "problem/units.h"
#include "survey/survey.h"

namespace lamso5::survey {

// Whether the text is a PDDX file: its first line other than blanks and
// comments is the [PDDX] section.
bool looksLikePddx(std::string_view text);

// The survey in the structure's units; a fault refuses the file with its
// line and key.
Survey readPddxFile(std::string_view text, std::string_view fileName, const problem::Units& units);

}  // namespace lamso5::survey
