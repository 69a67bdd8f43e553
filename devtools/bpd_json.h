// A compact description as JSON text, for the developer tools and their tests.
#pragma once

#include <string>

#include "ppd/description.h"

// Appends the JSON document of a checked description block to *pOut.
// Text of the description is 8-bit; bytes 0x80-0xFF are written as the
// Latin-1 characters \u0080-\u00FF, so every byte survives the round trip.
void AppendDescriptionJson(const PrinterDescription* pDesc, std::string* pOut);

// JSON pieces, shared with the comparison report.
void AppendJsonString8(const char* psz, std::string* pOut);      // null -> null
void AppendJsonString16(const char16_t* psz, std::string* pOut);  // UTF-16 -> UTF-8; null -> null
void AppendJsonFixed(FixedPoint fx, std::string* pOut);           // exact decimal value
