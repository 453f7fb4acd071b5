// SVG drawing of the structure: one common scale for both panels, chosen from the
// largest offset of any body from the central body, and rounded to a tidy number; a
// structure that no finite scale holds is not drawn.
#include "inspect/exports/svg_picture.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "inspect/judge/file_units.hpp"
#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

namespace {

constexpr const char* kInk = "#333333";
constexpr const char* kGuide = "#dddddd";

// The smallest of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten that is at
// least v.
double tidy_above(double v) {
  if (!(v > 0.0) || !std::isfinite(v)) return 1.0;
  const double decade = std::pow(10.0, std::floor(std::log10(v)));
  for (double f : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
    if (f * decade >= v * (1.0 - 1e-12)) return f * decade;
  return 10.0 * decade;
}

struct Panel {
  int index;
  int vertical;  // component drawn upwards: 1 (y) or 2 (z)
  const char* name;
};

// The ticks of an axis stand at multiples of a quarter of the panel's width; a centre
// this many of them from the origin leaves them no distinct values (the doubles' 52 bits).
constexpr double kFarthestTick = 0x1p52;

const char* const kAxisNames[3] = {"x", "y", "z"};

// What the panels are drawn with: the central body's place (at each panel's centre), the
// half-width of a panel in length units and the scale in pixels per length unit.
struct Frame {
  std::array<double, 3> centre{};
  double half = 1.0;
  double scale = 1.0;
};

// Sets the frame of the structure, or says why it has none: every offset of a drawn
// body from the central body, the half-width and the scale must be finite, and the
// central body near enough to the origin for the ticks to tell their values apart.
std::string frame_of(const InitialData& data, Frame& f) {
  const BodyRecord& c = data.bodies.front();
  f.centre = {c.x(0), c.x(1), c.x(2)};
  double extent = 0.0;
  std::size_t farthest = 0;
  for (std::size_t j = 0; j < data.bodies.size(); ++j) {
    const BodyRecord& b = data.bodies[j];
    if (b.mass() == 0.0) continue;
    for (int k = 0; k < 3; ++k) {
      const double offset = std::fabs(b.x(k) - f.centre[static_cast<std::size_t>(k)]);
      if (!(offset <= extent)) {
        extent = offset;
        farthest = j;
      }
    }
  }
  f.half = tidy_above(extent * 1.05);
  f.scale = SvgGeometry::kPanelSize / 2.0 / f.half;
  if (!std::isfinite(extent * 1.05) || !std::isfinite(f.half))
    return format("body %zu lies %s length units from the central body, too far for a finite scale", farthest + 1,
                  std::isfinite(extent) ? format("%g", extent).c_str() : "beyond the largest double's");
  if (!std::isfinite(f.scale))
    return format("the bodies lie within %g length units of the central body, too near for a finite scale", extent);
  for (std::size_t k = 0; k < 3; ++k)
    if (std::fabs(f.centre[k]) / (f.half / 2.0) >= kFarthestTick)
      return format("the central body lies at %s = %g, too far from the origin for the axes' ticks at steps of %g",
                    kAxisNames[k], f.centre[k], f.half / 2.0);
  return {};
}

class Picture {
 public:
  Picture(const InitialData& data, const RingMembership* rings) : data_(data), rings_(rings) {
    frame_of(data, frame_);
  }

  double px(const Panel& p, double x) const {
    return SvgGeometry::centre_x(p.index) + (x - frame_.centre[0]) * frame_.scale;
  }
  double py(const Panel& p, double v) const {
    return SvgGeometry::centre_y() - (v - frame_.centre[static_cast<std::size_t>(p.vertical)]) * frame_.scale;
  }

  std::string panel(const Panel& p) const {
    const double left = SvgGeometry::kPanelLeft[static_cast<std::size_t>(p.index)];
    const double top = SvgGeometry::kPanelTop, size = SvgGeometry::kPanelSize;
    std::string out;
    out += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"15\">%s projection</text>\n",
                  left + size / 2.0, top - 12.0, p.name);
    // Guides through the central body.
    out += format("<g stroke=\"%s\" stroke-width=\"1\">", kGuide);
    out += format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", left, SvgGeometry::centre_y(),
                  left + size, SvgGeometry::centre_y());
    out += format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", SvgGeometry::centre_x(p.index), top,
                  SvgGeometry::centre_x(p.index), top + size);
    out += "</g>\n";

    // Ring bodies, ring by ring.
    const double dot = data_.bodies.size() > 2000 ? 1.5 : 2.5;
    const int rings = rings_ != nullptr ? static_cast<int>(rings_->rings.size()) : 1;
    for (int ring = kNoRing; ring <= rings; ++ring) {
      if (ring == kCentralBody) continue;
      std::string dots;
      for (std::size_t j = 1; j < data_.bodies.size(); ++j) {
        const BodyRecord& b = data_.bodies[j];
        if (b.mass() == 0.0 || drawn_ring(rings_, j) != ring) continue;
        dots += format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\"/>", px(p, b.x(0)), py(p, b.x(p.vertical)), dot);
      }
      if (dots.empty()) continue;
      out += "<g fill=\"" + hex_colour(body_colour(ring)) + "\">" + dots + "</g>\n";
    }
    // The central body on top, at the centre of the panel.
    out += format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"4.5\" fill=\"%s\"/>\n", SvgGeometry::centre_x(p.index),
                  SvgGeometry::centre_y(), hex_colour(kCentralBodyColour).c_str());

    out += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"%s\"/>\n", left,
                  top, size, size, kInk);
    out += axes(p);
    return out;
  }

  // Ticks at multiples of half the half-width, labelled in length units and in AU.
  std::string axes(const Panel& p) const {
    const double left = SvgGeometry::kPanelLeft[static_cast<std::size_t>(p.index)];
    const double top = SvgGeometry::kPanelTop, size = SvgGeometry::kPanelSize, bottom = top + size;
    const double step = frame_.half / 2.0;
    const double toAU = file_units(data_).lengthAu;
    std::string out = format("<g font-size=\"11\" fill=\"%s\" stroke=\"none\">\n", kInk);
    // Multiples of the step that fall on the panel (to half a pixel): of the seven from
    // the one below the panel's edge, at most six.
    auto ticks = [&](double centre) {
      std::vector<double> values;
      const double first = std::floor((centre - frame_.half) / step);
      for (int k = 0; k <= 6; ++k) {
        const double v = (first + k) * step;
        if (std::fabs((v - centre) * frame_.scale) <= size / 2.0 + 0.5) values.push_back(v);
      }
      return values;
    };
    for (double v : ticks(frame_.centre[0])) {
      const double x = px(p, v);
      out += format("<line x1=\"%.2f\" y1=\"%.1f\" x2=\"%.2f\" y2=\"%.1f\" stroke=\"%s\"/>", x, bottom, x, bottom + 5,
                    kInk);
      out += format("<text x=\"%.2f\" y=\"%.1f\" text-anchor=\"middle\">%.4g</text>", x, bottom + 17, v);
      out += format("<text x=\"%.2f\" y=\"%.1f\" text-anchor=\"middle\">%.3g AU</text>\n", x, bottom + 30, v * toAU);
    }
    for (double v : ticks(frame_.centre[static_cast<std::size_t>(p.vertical)])) {
      const double y = py(p, v);
      out += format("<line x1=\"%.1f\" y1=\"%.2f\" x2=\"%.1f\" y2=\"%.2f\" stroke=\"%s\"/>", left - 5, y, left, y,
                    kInk);
      if (y > bottom - 1.0) continue;  // the corner belongs to the labels of the x axis
      out += format("<text x=\"%.1f\" y=\"%.2f\" text-anchor=\"end\">%.4g</text>", left - 8, y - 2, v);
      out += format("<text x=\"%.1f\" y=\"%.2f\" text-anchor=\"end\">%.3g AU</text>\n", left - 8, y + 10, v * toAU);
    }
    const char* vertical = p.vertical == 1 ? "y" : "z";
    out += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"13\">x (length units)</text>\n",
                  left + size / 2.0, bottom + 48);
    out += format("<text transform=\"translate(%.1f %.1f) rotate(-90)\" text-anchor=\"middle\" font-size=\"13\">"
                  "%s (length units)</text>\n",
                  left - 72, top + size / 2.0, vertical);
    out += "</g>\n";
    return out;
  }

  std::string legend(double top) const {
    const std::vector<LegendEntry> entries = ring_legend(data_, rings_);
    std::string out = "<g font-size=\"12\">\n";
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const double x = 100.0 + static_cast<double>(e % 4) * 220.0;
      const double y = top + static_cast<double>(e / 4) * 22.0;
      out += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"12\" fill=\"%s\"/>", x, y - 10,
                    hex_colour(entries[e].colour).c_str());
      out += format("<text x=\"%.1f\" y=\"%.1f\" fill=\"%s\">%s</text>\n", x + 18, y, kInk,
                    markup_escaped(entries[e].label).c_str());
    }
    out += "</g>\n";
    return out;
  }

  std::size_t legend_rows() const {
    const std::size_t entries = 1 + (rings_ == nullptr ? 1 : rings_->rings.size());
    return (entries + 3) / 4;
  }

 private:
  const InitialData& data_;
  const RingMembership* rings_;
  Frame frame_;
};

}  // namespace

std::string svg_refusal(const InitialData& data) {
  if (data.bodies.empty()) return {};
  Frame frame;
  return frame_of(data, frame);
}

std::string svg_picture(const std::string& title, const InitialData& data, const RingMembership* rings) {
  const double legendTop = SvgGeometry::kPanelTop + SvgGeometry::kPanelSize + 85.0;
  std::string out;
  if (data.bodies.empty()) return out;
  Picture picture(data, rings);
  const double height = legendTop + static_cast<double>(picture.legend_rows()) * 22.0 + 10.0;
  out += format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                "font-family=\"sans-serif\">\n",
                SvgGeometry::kWidth, height, SvgGeometry::kWidth, height);
  out += format("<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", SvgGeometry::kWidth,
                height);
  out += format("<text x=\"%.1f\" y=\"24\" text-anchor=\"middle\" font-size=\"16\" fill=\"%s\">%s: %zu bodies; "
                "1 length unit = %.6g AU</text>\n",
                SvgGeometry::kWidth / 2.0, kInk, markup_escaped(title).c_str(), data.bodies.size(),
                file_units(data).lengthAu);
  out += picture.panel(Panel{0, 1, "x-y"});
  out += picture.panel(Panel{1, 2, "x-z"});
  out += picture.legend(legendTop);
  out += "</svg>\n";
  return out;
}

}  // namespace korvane2::inspect
