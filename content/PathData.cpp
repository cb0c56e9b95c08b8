/*
 * Turns SVG-style path text into a flat list of move, line, quadratic, cubic and close commands.
 * PathParser walks the string once with a cursor. It reads a command letter, or reuses the last
 * one for a repeated group of arguments. execute() then dispatches on the upper-case letter,
 * tracking the current point, the outline start, the last control point and whether a close just
 * happened. Arcs go through centre() to get their centre form and appendArc() to split them into
 * cubics. Any malformed input throws PathDataError carrying the cursor offset.
 */
#include "content/PathData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace content {

using rt::PathCommand;
using rt::Point;

// The offset is put in front of the message so what() alone locates the error, and is also kept as
// a number for callers.
PathDataError::PathDataError(std::size_t offset, const std::string& message)
    : std::runtime_error("offset " + std::to_string(offset) + ": " + message), offset_(offset) {}

namespace {

// Only these five characters count as whitespace; a vertical tab, for example, ends up as
// "expected a command".
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Mirrors a control point through `about`: control (1,2) about (3,3) gives (5,4). S and T use it
// for their implied first control.
Point reflect(Point control, Point about) { return {2 * about.x - control.x, 2 * about.y - control.y}; }

// Signed angle from u to v, in radians.
double angleBetween(Point u, Point v) { return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y); }

// The arc as path data gives it: the current point, both radii, the x-axis rotation in degrees,
// the two flags and the end point.
struct Arc {
    Point from;
    double rx = 0;
    double ry = 0;
    double rotationDegrees = 0;
    bool largeArc = false;
    bool sweep = false;
    Point to;
};

// An ellipse arc by its centre: what the endpoint form of path data stands for.
struct CentredArc {
    Point center;
    double rx = 0;
    double ry = 0;
    // The cosine and sine of the rotation are stored once, so at() needs no trigonometry of its
    // own.
    double cosPhi = 1;
    double sinPhi = 0;
    // Both angles are in radians on the unit circle before scaling. The sweep is never positive
    // when the sweep flag is clear and never negative when it is set.
    double startAngle = 0;
    double sweepAngle = 0;

    // Maps a point of the unit circle onto the ellipse: scale by rx and ry, rotate by the
    // rotation, then shift to the centre.
    Point at(double unitX, double unitY) const {
        return {center.x + rx * cosPhi * unitX - ry * sinPhi * unitY,
                center.y + rx * sinPhi * unitX + ry * cosPhi * unitY};
    }
};

// Endpoint to centre form, with radii too small to reach the endpoint scaled up just enough.
CentredArc centre(const Arc& arc) {
    CentredArc c;
    double phi = arc.rotationDegrees * std::numbers::pi / 180;
    c.cosPhi = std::cos(phi);
    c.sinPhi = std::sin(phi);
    c.rx = std::abs(arc.rx);
    c.ry = std::abs(arc.ry);
    // Half the vector from end to start, rotated by minus the rotation into the ellipse's own
    // axes, gives (x1, y1).
    double dx = (arc.from.x - arc.to.x) / 2;
    double dy = (arc.from.y - arc.to.y) / 2;
    double x1 = c.cosPhi * dx + c.sinPhi * dy;
    double y1 = -c.sinPhi * dx + c.cosPhi * dy;
    // lambda > 1 means the ellipse cannot span the chord. For rx = ry = 1 from (0,0) to (4,0): x1
    // = -2 and lambda = 4, so both radii become 2 and the arc is a half circle about (2,0).
    double lambda = (x1 * x1) / (c.rx * c.rx) + (y1 * y1) / (c.ry * c.ry);
    if (lambda > 1) {
        c.rx *= std::sqrt(lambda);
        c.ry *= std::sqrt(lambda);
    }
    double rx2 = c.rx * c.rx;
    double ry2 = c.ry * c.ry;
    double numerator = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
    double denominator = rx2 * y1 * y1 + ry2 * x1 * x1;
    // Clamping at 0 absorbs rounding after a scale-up, where the numerator can come out slightly
    // below zero. The denominator is zero only when the endpoints coincide, and arcTo returns
    // before calling in that case.
    double coef = std::sqrt(std::max(0.0, numerator / denominator));
    // Two centres fit the endpoints; the sign picks the one that gives the requested large-arc and
    // sweep combination.
    if (arc.largeArc == arc.sweep) coef = -coef;
    double cx1 = coef * c.rx * y1 / c.ry;
    double cy1 = -coef * c.ry * x1 / c.rx;
    c.center = {c.cosPhi * cx1 - c.sinPhi * cy1 + (arc.from.x + arc.to.x) / 2,
                c.sinPhi * cx1 + c.cosPhi * cy1 + (arc.from.y + arc.to.y) / 2};
    // u and v are the directions from the centre to the start and the end, measured on the unit
    // circle.
    Point u{(x1 - cx1) / c.rx, (y1 - cy1) / c.ry};
    Point v{(-x1 - cx1) / c.rx, (-y1 - cy1) / c.ry};
    c.startAngle = angleBetween({1, 0}, u);
    c.sweepAngle = angleBetween(u, v);
    // Forces the sweep's sign to follow the flag. For example, -90° with the sweep flag set
    // becomes 270°.
    if (!arc.sweep && c.sweepAngle > 0) c.sweepAngle -= 2 * std::numbers::pi;
    if (arc.sweep && c.sweepAngle < 0) c.sweepAngle += 2 * std::numbers::pi;
    return c;
}

// One cubic per quarter turn or less keeps the curve within a tiny fraction of the ellipse.
void appendArc(const Arc& arc, std::vector<PathCommand>& out) {
    CentredArc c = centre(arc);
    // Each cubic covers at most a quarter turn: a sweep of 3π/2 gives three pieces. The epsilon
    // keeps an exact quarter turn, rounded slightly up, from becoming two pieces.
    int segments = std::max(1, int(std::ceil(std::abs(c.sweepAngle) / (std::numbers::pi / 2) - 1e-9)));
    double step = c.sweepAngle / segments;
    // Handle length for one cubic spanning `step` of a circle; for a quarter turn it is about
    // 0.5523.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < segments; ++i) {
        double t0 = c.startAngle + i * step;
        double t1 = t0 + step;
        // The controls lie along the tangents at each end of the piece, k away on the unit circle,
        // and are then mapped onto the ellipse.
        Point c1 = c.at(std::cos(t0) - k * std::sin(t0), std::sin(t0) + k * std::cos(t0));
        Point c2 = c.at(std::cos(t1) + k * std::sin(t1), std::sin(t1) - k * std::cos(t1));
        // The last piece ends exactly on arc.to, so rounding in the trigonometry leaves no gap
        // before the next command.
        Point end = i + 1 == segments ? arc.to : c.at(std::cos(t1), std::sin(t1));
        out.push_back({PathCommand::Op::Cubic, {c1.x, c1.y, c2.x, c2.y, end.x, end.y}});
    }
}

class PathParser {
public:
    explicit PathParser(std::string_view data) : data_(data) {}

    // An empty or blank string gives no commands; otherwise the first letter must be a move.
    std::vector<PathCommand> parse() {
        skipSpace();
        if (atEnd()) return {};
        if (data_[pos_] != 'M' && data_[pos_] != 'm') fail("path data must start with M or m");
        // Holds the last letter read. A number where a letter could stand repeats it, so "L 1 2 3
        // 4" draws two lines.
        char command = 0;
        while (!atEnd()) {
            char c = data_[pos_];
            if (std::isalpha(static_cast<unsigned char>(c))) {
                if (!isCommand(c)) fail(std::string("unknown command '") + c + "'");
                command = c;
                ++pos_;
            } else if (!atNumberStart() || command == 'Z' || command == 'z') {
                fail("expected a command");
            } else if (command == 'M' || command == 'm') {
                // The first pair after M is the move itself; only later pairs turn into lines, so
                // "M 0 0 1 1" is a move then a line.
                command = command == 'M' ? 'L' : 'l';  // pairs after a move are lines
            }
            execute(command);
            skipSeparator();
        }
        return std::move(out_);
    }

private:
    static bool isCommand(char c) {
        return std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos;
    }

    // Reports at the cursor. number() first moves the cursor to where exponent digits were
    // expected, so the offset points there.
    [[noreturn]] void fail(const std::string& message) const { throw PathDataError(pos_, message); }

    bool atEnd() const { return pos_ >= data_.size(); }

    void skipSpace() {
        while (!atEnd() && isSpace(data_[pos_])) ++pos_;
    }

    // Whitespace with at most one comma in it, as between two numbers.
    void skipSeparator() {
        skipSpace();
        if (!atEnd() && data_[pos_] == ',') {
            ++pos_;
            skipSpace();
        }
    }

    // Only a possible start: a lone sign or dot passes here, and number() fails if no digit
    // follows.
    bool atNumberStart() const {
        if (atEnd()) return false;
        char c = data_[pos_];
        return isDigit(c) || c == '-' || c == '+' || c == '.';
    }

    std::size_t digitsFrom(std::size_t at) const {
        while (at < data_.size() && isDigit(data_[at])) ++at;
        return at;
    }

    // sign? (digits (. digits?)? | . digits) ((e|E) sign? digits)?: "-.5.5" is two numbers.
    double number() {
        // Separators are skipped first, so "1,2", "1 2" and "1-2" each read as two numbers.
        skipSeparator();
        std::size_t start = pos_;
        std::size_t at = pos_;
        if (at < data_.size() && (data_[at] == '-' || data_[at] == '+')) ++at;
        std::size_t intEnd = digitsFrom(at);
        bool hasDigits = intEnd > at;
        at = intEnd;
        if (at < data_.size() && data_[at] == '.') {
            std::size_t fracEnd = digitsFrom(at + 1);
            hasDigits = hasDigits || fracEnd > at + 1;
            at = fracEnd;
        }
        // Checked before the exponent, so "e5" on its own is not taken as a number.
        if (!hasDigits) fail("expected a number");
        if (at < data_.size() && (data_[at] == 'e' || data_[at] == 'E')) {
            std::size_t exp = at + 1;
            if (exp < data_.size() && (data_[exp] == '-' || data_[exp] == '+')) ++exp;
            std::size_t expEnd = digitsFrom(exp);
            if (expEnd == exp) {
                pos_ = expEnd;
                fail("expected the digits of an exponent");
            }
            at = expEnd;
        }
        // from_chars takes no leading '+'.
        std::size_t parseFrom = data_[start] == '+' ? start + 1 : start;
        double value = 0;
        auto result = std::from_chars(data_.data() + parseFrom, data_.data() + at, value);
        // Overflow such as 1e999 fails here with the cursor still at the number's start; the
        // cursor moves only after success.
        if (result.ec != std::errc() || !std::isfinite(value)) fail("number out of range");
        pos_ = at;
        return value;
    }

    bool flag() {
        skipSeparator();
        // A flag is exactly one character, so "0 1" and "01" both read as two flags.
        if (atEnd() || (data_[pos_] != '0' && data_[pos_] != '1')) fail("expected a flag (0 or 1)");
        return data_[pos_++] == '1';
    }

    Point point(bool relative) {
        double x = number();
        double y = number();
        // Relative points count from current_ as it stood before the command, so all three points
        // of a relative C share one origin.
        return relative ? Point{current_.x + x, current_.y + y} : Point{x, y};
    }

    // After a close, drawing goes on from the closed outline's start as a new outline.
    void beginDrawing() {
        // Only the first drawing command after Z emits the move; an explicit M clears the state
        // itself.
        if (!afterClose_) return;
        out_.push_back({PathCommand::Op::Move, {current_.x, current_.y}});
        afterClose_ = false;
    }

    void lineTo(Point p) {
        beginDrawing();
        out_.push_back({PathCommand::Op::Line, {p.x, p.y}});
        current_ = p;
    }

    void cubicTo(Point c1, Point c2, Point p) {
        beginDrawing();
        out_.push_back({PathCommand::Op::Cubic, {c1.x, c1.y, c2.x, c2.y, p.x, p.y}});
        lastControl_ = c2;
        current_ = p;
    }

    void quadTo(Point c, Point p) {
        beginDrawing();
        out_.push_back({PathCommand::Op::Quad, {c.x, c.y, p.x, p.y}});
        lastControl_ = c;
        current_ = p;
    }

    void arcTo(bool relative) {
        Arc arc;
        arc.from = current_;
        arc.rx = number();
        arc.ry = number();
        arc.rotationDegrees = number();
        arc.largeArc = flag();
        arc.sweep = flag();
        arc.to = point(relative);
        if (arc.to.x == arc.from.x && arc.to.y == arc.from.y) return;  // an arc to itself draws nothing
        // A zero radius draws a straight segment. Negative radii are taken as positive in
        // centre().
        if (arc.rx == 0 || arc.ry == 0) return lineTo(arc.to);
        beginDrawing();
        appendArc(arc, out_);
        current_ = arc.to;
    }

    void execute(char command) {
        // Lower-case letters mean relative coordinates.
        bool relative = std::islower(static_cast<unsigned char>(command));
        char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        switch (kind) {
            case 'M':
                // M also starts a new outline, so this becomes the point Z returns to.
                current_ = start_ = point(relative);
                out_.push_back({PathCommand::Op::Move, {current_.x, current_.y}});
                afterClose_ = false;
                break;
            case 'L':
                lineTo(point(relative));
                break;
            case 'H':
                // H and V keep the other coordinate of the current point.
                lineTo({number() + (relative ? current_.x : 0), current_.y});
                break;
            case 'V':
                lineTo({current_.x, number() + (relative ? current_.y : 0)});
                break;
            case 'C': {
                Point c1 = point(relative);
                Point c2 = point(relative);
                cubicTo(c1, c2, point(relative));
                break;
            }
            case 'S': {
                // Reflects only after C or S, lower case included, since previous_ is upper case.
                // After anything else the first control is the current point.
                Point c1 = previous_ == 'C' || previous_ == 'S' ? reflect(lastControl_, current_) : current_;
                Point c2 = point(relative);
                cubicTo(c1, c2, point(relative));
                break;
            }
            case 'Q': {
                Point c = point(relative);
                quadTo(c, point(relative));
                break;
            }
            case 'T': {
                // The same rule as S, after Q or T.
                Point c = previous_ == 'Q' || previous_ == 'T' ? reflect(lastControl_, current_) : current_;
                quadTo(c, point(relative));
                break;
            }
            case 'A':
                arcTo(relative);
                break;
            case 'Z':
                // Returning current_ to the outline start makes later relative coordinates, and
                // the move beginDrawing emits, start there.
                out_.push_back({PathCommand::Op::Close, {}});
                current_ = start_;
                afterClose_ = true;
                break;
        }
        // Set after every command, M and Z included, so an S right after a move gets no
        // reflection.
        previous_ = kind;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
    std::vector<PathCommand> out_;
    Point current_;
    Point start_;        // of the current outline
    Point lastControl_;  // second control of the last cubic, or control of the last quadratic
    char previous_ = 0;  // upper-case letter of the last command
    bool afterClose_ = false;
};

}  // namespace

std::vector<PathCommand> parsePathData(std::string_view data) { return PathParser(data).parse(); }

}  // namespace content
