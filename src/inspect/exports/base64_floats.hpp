// Numbers embedded compactly in a text: each as a 32-bit IEEE float, little-endian, the
// bytes written in the URL- and file-safe base64 alphabet (A-Z a-z 0-9 - _, "=" padded),
// which a page decodes into a Float32Array.
#pragma once

#include <string>
#include <vector>

namespace korvane2::inspect {

std::string base64_float32(const std::vector<double>& values);

}  // namespace korvane2::inspect
