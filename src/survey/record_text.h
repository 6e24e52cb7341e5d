// The text of deflectometer files: lines (any line end, a leading byte
// order mark dropped), fields split at a delimiter (double quotes may
// enclose a field holding it) and numbers with a declared decimal symbol.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lamso5::survey {

struct TextLine {
  int number = 0;  // from 1
  std::string_view text;
};

// Every line, blank ones included, without its line end.
std::vector<TextLine> linesOf(std::string_view text);

bool isBlank(std::string_view text);
std::string_view trimmed(std::string_view text);

// The fields of a line, blanks around each removed. Throws SurveyRefusal on
// a quote the line does not close.
std::vector<std::string> fieldsOf(std::string_view line, char delimiter, int lineNumber);

// A finite number ("+" allowed) with `decimal` as its decimal symbol, else nullopt.
std::optional<double> numberIn(std::string_view text, char decimal = '.');

// The shortest decimal form that reads back to the very double ("0.326").
std::string exactNumber(double value);

// The number, or SurveyRefusal "\"abc\" is not a number" on the line and field.
double numberField(const std::string& text, int line, const std::string& field, char decimal = '.');
// An empty field as nullopt, else numberField.
std::optional<double> optionalNumberField(const std::string& text, int line, const std::string& field,
                                          char decimal = '.');

}  // namespace lamso5::survey
