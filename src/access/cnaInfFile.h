// Finds a driver's file name in its INF file under the Windows directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

// 0 with the file name of the install section's service binary in out;
// 12 the INF file cannot be opened; 5 a section or value is missing; 2 the
// name does not fit (*size then receives its length plus one); 1 for NULL.
uint32_t cnaGetDriverFileNameFromInfFile(const char* infName, const char* installSection, const char* decoration,
                                         char* out, size_t* size);

// Positions the stream after the line that opens [name].
bool seekSection(std::istream& in, const std::string& name);
// The value of key within the current section (directory identifiers
// expanded), empty when the section has none.
std::string findInSection(std::istream& in, const std::string& key);
