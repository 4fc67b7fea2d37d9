// Mail text in the character sets that Windows converts, as Shift-JIS.
#pragma once

#include <optional>
#include <string>

namespace tvp {

// `bytes` in `charset` (lower case) as Shift-JIS: Shift-JIS as it is, UTF-8
// and ISO-8859-1 through Windows, each character that Shift-JIS lacks (and
// each byte that is not of the set) as one "?"; nothing for other sets.
std::optional<std::string> CharsetToSjis(const std::string& charset, const std::string& bytes);

}  // namespace tvp
