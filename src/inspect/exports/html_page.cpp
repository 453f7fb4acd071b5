// The page of --html: its frame of markup, the data of the structure as one JSON object
// (the bodies' numbers as base64 floats), and the styles and scripts built into the
// program from html_page_style.css, html_page_errors.js and html_page_view.js.
#include "inspect/exports/html_page.hpp"

#include <cmath>
#include <vector>

#include "inspect/exports/base64_floats.hpp"
#include "inspect/judge/file_units.hpp"
#include "inspect/exports/html_page_assets.hpp"
#include "inspect/exports/ring_colours.hpp"
#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

namespace {

// A JSON string that may stand inside a <script> element: '<', '>' and '&' escaped too.
std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 32 || ch == '<' || ch == '>' || ch == '&') {
      out += format("\\u%04x", byte);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// The drawn ring of every body as runs [ring, count] of consecutive bodies.
std::string ring_runs(const InitialData& data, const RingMembership* rings) {
  std::string out = "[";
  std::size_t start = 0;
  // j runs one past the last body so that the final run is flushed. For drawn rings 0,1,1,2 the
  // result is [0,1],[1,2],[2,1]; with no bodies the loop does not run and the result is "[]".
  for (std::size_t j = 1; j <= data.bodies.size(); ++j) {
    const int ring = drawn_ring(rings, start);
    if (j < data.bodies.size() && drawn_ring(rings, j) == ring) continue;
    // A comma goes before every run but the first; the run's length is j - start.
    out += format("%s[%d,%zu]", start == 0 ? "" : ",", ring, j - start);
    start = j;
  }
  return out + "]";
}

std::string legend_json(const InitialData& data, const RingMembership* rings) {
  std::vector<LegendEntry> entries = ring_legend(data, rings);
  // The entry for unlisted bodies is added at most once, and only when some body is drawn with
  // kNoRing.
  for (std::size_t j = 0; j < data.bodies.size(); ++j) {
    if (drawn_ring(rings, j) != kNoRing) continue;
    entries.push_back({kNoRing, body_colour(kNoRing), "bodies beyond the listed rings"});
    break;
  }
  std::string out = "[";
  for (std::size_t e = 0; e < entries.size(); ++e)
    out += format("%s{\"ring\":%d,\"colour\":\"%s\",\"label\":%s}", e == 0 ? "" : ",", entries[e].ring,
                  hex_colour(entries[e].colour).c_str(), json_string(entries[e].label).c_str());
  return out + "]";
}

// One item of every body, or the three components of a vector item, body after body.
std::string body_items(const InitialData& data, int firstItem, int items) {
  // Values go body after body: for a vector item, x, y and z of body 1, then those of body 2.
  // base64_float32 is given the whole array at once.
  std::vector<double> values;
  values.reserve(data.bodies.size() * static_cast<std::size_t>(items));
  for (const BodyRecord& b : data.bodies)
    for (int k = 0; k < items; ++k) values.push_back(b.at(firstItem + k));
  return base64_float32(values);
}

std::string structure_json(const std::string& title, const InitialData& data, const RingMembership* rings) {
  // Without ring membership the page is told there are 0 rings.
  const int ringCount = rings != nullptr ? static_cast<int>(rings->rings.size()) : 0;
  const double lengthUnitAu = file_units(data).lengthAu;
  // JSON has no NaN or infinity, so a non-finite unit is written as null. %.17g keeps every digit
  // of a double.
  return format("{\"title\":%s,\"bodies\":%zu,\"rings\":%d,\"lengthUnitAu\":%s,", json_string(title).c_str(),
                data.bodies.size(), ringCount,
                std::isfinite(lengthUnitAu) ? format("%.17g", lengthUnitAu).c_str() : "null") +
         "\"legend\":" + legend_json(data, rings) + ",\"ringRuns\":" + ring_runs(data, rings) + ",\n" +
         "\"mass\":\"" + body_items(data, initial_data::kBodyMass, 1) + "\",\n" + "\"position\":\"" +
         body_items(data, initial_data::kBodyPosition, 3) + "\",\n" + "\"velocity\":\"" +
         body_items(data, initial_data::kBodyVelocity, 3) + "\",\n" + "\"radius\":\"" +
         body_items(data, initial_data::kBodyRadius, 1) + "\"}";
}

std::string units_line(const InitialData& data) {
  const FileUnits u = file_units(data);
  // The header line shows the file's units to 7 significant digits; the exact length unit goes in
  // the JSON.
  return format("NB %zu bodies &middot; units (G = 1): mass %.7g kg, length %.7g m = %.7g AU, velocity %.7g m/s, "
                "time %.7g sidereal years",
                data.bodies.size(), u.mass, u.length, u.lengthAu, u.velocity, u.timeYears);
}

}  // namespace

std::string html_page(const std::string& title, const InitialData& data, const RingMembership* rings) {
  // The title is markup-escaped for the <title> and <h1>; inside the JSON it goes through
  // json_string instead.
  const std::string name = markup_escaped(title);
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<title>" + name + " - korvane2-inspect</title>\n";
  // The layout sizes come from HtmlLayout as CSS variables, so the stylesheet and the C++
  // constants give the same sizes.
  page += format("<style>\n:root { --header-height: %dpx; --side-width: %dpx; }\n", HtmlLayout::kHeaderHeight,
                 HtmlLayout::kSideWidth);
  page += kHtmlPageStyle;
  page += "</style>\n</head>\n<body>\n";
  // The status element and the error script come before the header, the canvases and the view
  // script.
  page += "<div id=\"status\" data-drawn=\"0\" data-errors=\"0\"></div>\n<script>\n";
  page += kHtmlPageErrors;
  page += "</script>\n<header><h1>" + name + "</h1><p>" + units_line(data) + "</p></header>\n";
  page += "<canvas id=\"view\"></canvas><canvas id=\"pointer\"></canvas>\n";
  page +=
      "<aside>\n"
      "<h2>Bodies</h2><div id=\"legend\"></div>\n"
      "<h2>Show</h2><label><input type=\"checkbox\" id=\"arrows\"> velocities as arrows</label>\n"
      "<label id=\"order-label\"><input type=\"checkbox\" id=\"order\"> each ring's body order</label>\n"
      "<h2>Pointed body</h2><div id=\"pointed\">Point at a body to see its record.</div>\n"
      "<h2>Turning</h2><p>Drag to turn, wheel to zoom, double-click to go back to the first view. "
      "Keys x, y, z: the view along that axis; o: the oblique view.</p>\n"
      "<p>The page's address can fix a view: #view=z&amp;zoom=1&amp;arrows=1&amp;order=1 "
      "(view x, y, z or oblique).</p>\n"
      "</aside>\n";
  // A script of type application/json is not executed by the browser. json_string's escaping keeps
  // its content from closing the element early.
  page += "<script type=\"application/json\" id=\"structure\">" + structure_json(title, data, rings) + "</script>\n";
  page += "<script>\n";
  // The view script comes last, after every element it is placed behind: the canvases, the legend
  // and the structure data.
  page += kHtmlPageView;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace korvane2::inspect
