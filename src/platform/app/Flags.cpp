/*
 * Turns the words of the command line into an Options value or one error message. The parser walks
 * the words from left to right; each flag's branch fetches its value, converts it with the strict
 * number helpers where it is a number, checks the range and stores it. The first bad word ends the
 * parse with the error set and the options filled up to that point, so a caller has to look at
 * ok() before using them. Rules about flags that exclude or need each other wait until every word
 * is read, which makes them independent of the order typed.
 */
#include "platform/app/Flags.h"

#include <cmath>
#include <limits>

#include "platform/core/CharConv.h"

namespace engine::app {
namespace {

// The largest window SDL makes; the OpenGL driver's own limit, which may be smaller, and the memory
// the window needs are checked when it opens.
constexpr std::int64_t kMaxWindowSide = 16384;

// Accepts the text only if all of it is one decimal number that fits 64 bits: "12" passes, while
// "", "12a" and "1 2" fail. Callers narrow the range themselves before casting to a smaller type.
bool parseInt(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    // std::from_chars reads a leading minus but not a plus, so "+5" would fail without this. A
    // lone "+" becomes empty here and from_chars then reports an error.
    if (text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both halves matter: ec catches text that is no number or overflows, and the end pointer
    // catches trailing characters, as in "60fps", where from_chars succeeds on the 60.
    return ec == std::errc() && end == text.data() + text.size();
}

// The same whole-word rule as parseInt, without the optional plus. from_chars also understands
// "inf" and "nan", so the result must be finite as well; range checks written as `x < low || x >
// high` would let a NaN through, since both comparisons are false for it.
bool parseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Built by hand rather than with operator+: GCC 12 warns falsely about the inlined short-string copy.
std::string message(std::string_view flag, std::string_view problem) {
    std::string text;
    text.reserve(flag.size() + problem.size());
    text.append(flag).append(problem);
    return text;
}

}  // namespace

// The defaults and ranges in this text are typed by hand, not taken from Options or from the
// checks in parseFlags. Changing a limit, a default or a flag there means changing it here too.
std::string usage() {
    return "usage: apnea [--headless] [--scene NAME] [--frames N] [--seed S] [--dt SECONDS] [--prefs PATH]\n"
           "             [--input FILE] [--screenshot FILE] [--size WxH] [--render-scale S]\n"
           "             [--safe-area L,T,R,B] [--record FILE]\n"
           "       apnea --bot [--site N] [--gear CODES] [--xp X] [--coins N] [--dives N] [--seed S]\n"
           "       apnea --headless --soak N [--seed S]\n"
           "  --headless      run without a window, audio or real time\n"
           "  --scene NAME    start at this scene instead of the first one\n"
           "  --frames N      stop after N frames (headless default 600; the window runs until closed)\n"
           "  --seed S        seed the random generator and the game's clock, so a run replays\n"
           "  --dt SECONDS    headless and screenshot runs: the fixed frame step (default 1/60)\n"
           "  --prefs PATH    the preferences file (default: $APNEA_PREFS, else the XDG data folder)\n"
           "  --input FILE    play scripted touches, clicks and keys from FILE (see docs/TESTING.md)\n"
           "  --screenshot FILE  render --frames frames (default 60) in a hidden window at the fixed\n"
           "                  frame step, write the last one to FILE as a PNG and exit\n"
           "  --size WxH      the window's size in pixels (default 1280x720)\n"
           "  --render-scale S  draw the 3D view at S (0.25 to 1) of the window's pixels, whatever the\n"
           "                  Graphics setting says; the interface stays at full pixels\n"
           "  --safe-area L,T,R,B  lay the interface out as on a phone whose notch and gesture bar take\n"
           "                  these pixels from the left, top, right and bottom (the picture still fills)\n"
           "  --record FILE   write the window's run down in FILE: seed, scene, preferences, every\n"
           "                  touch, key and frame step; `--headless --input FILE` replays it\n"
           "  --bot           headless: a bot plays dives through the touches a player makes and\n"
           "                  prints a line per dive and a summary; with --site N (default 1),\n"
           "                  --gear CODE,CODE (worn; the free gear otherwise), --xp X, --coins N,\n"
           "                  --dives N (default 10) and --seed S; --table plays every site with the\n"
           "                  experience that opens it and the gear its coins buy, and prints a table\n"
           "  --soak N        headless: play N seeded dives across the sites with the bot and random\n"
           "                  input, checking the game after each; exits 1 on the first fault\n"
           "  --help          this text\n";
}

// Each pass of the loop handles one flag and, through the value lambda, may consume the word after
// it. Options that hold a single value are overwritten when a flag is repeated. Asking for help
// does not stop the parse, so a later bad word still yields an error alongside the help option.
ParseResult parseFlags(const std::vector<std::string_view>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view flag = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=', so the value may hold more of them: "--prefs=a=b" gives the
        // flag "--prefs" and the value "a=b". A word that does not start with "--" stays whole.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            flag = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // For flags that are plain switches: "--headless=1" is an error rather than being read as
        // on or off.
        auto noValue = [&]() {
            if (inlineValue) r.error = message(flag, " takes no value");
            return !inlineValue;
        };
        // Fetches the flag's value from after the '=' or else from the next word. It returns true
        // even when the value is empty, as in "--scene=", so branches that need text test for that
        // themselves.
        auto value = [&](std::string_view& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Advancing the loop's own index keeps the value from being parsed as a flag on
                // the next pass. The word is taken whatever it looks like, which is what lets
                // "--seed -5" work.
                out = args[++i];
            } else {
                r.error = message(flag, " needs a value");
                return false;
            }
            return true;
        };
        std::string_view v;
        if (flag == "--headless") {
            if (!noValue()) return r;
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!noValue()) return r;
            o.help = true;
        } else if (flag == "--scene") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--scene needs a scene name";
                return r;
            }
            o.scene = std::string(v);
        } else if (flag == "--frames") {
            if (!value(v)) return r;
            std::int64_t n = 0;
            // The number is parsed in 64 bits first, so 2147483648 is read correctly and then
            // refused by the range test. Zero frames is allowed.
            if (!parseInt(v, n) || n < 0 || n > std::numeric_limits<std::int32_t>::max()) {
                r.error = "--frames takes a whole number from 0 to 2147483647, not '" + std::string(v) + "'";
                return r;
            }
            o.frames = n;
        } else if (flag == "--seed") {
            if (!value(v)) return r;
            std::int64_t n = 0;
            // The range covers signed and unsigned 32-bit values alike, from -2147483648 to
            // 4294967295.
            if (!parseInt(v, n) || n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::uint32_t>::max()) {
                r.error = "--seed takes a 32-bit whole number, not '" + std::string(v) + "'";
                return r;
            }
            // A negative seed wraps modulo 2^32, so -1 and 4294967295 give the same run seed.
            o.seed = static_cast<std::uint32_t>(n);
        } else if (flag == "--dt") {
            if (!value(v)) return r;
            float dt = 0.0f;
            // Zero is refused here, since a fixed step of 0 would not advance time.
            if (!parseFloat(v, dt) || dt <= 0.0f || dt > 1.0f) {
                r.error = "--dt takes seconds above 0 and at most 1, not '" + std::string(v) + "'";
                return r;
            }
            o.dt = dt;
        } else if (flag == "--prefs") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--prefs needs a file path";
                return r;
            }
            o.prefsPath = std::string(v);
        } else if (flag == "--input") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--input needs a file path";
                return r;
            }
            o.inputPath = std::string(v);
        } else if (flag == "--screenshot") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--screenshot needs a file path";
                return r;
            }
            o.screenshotPath = std::string(v);
        } else if (flag == "--size") {
            if (!value(v)) return r;
            const auto x = v.find('x');
            std::int64_t w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". A missing side leaves an empty
            // text, which parseInt refuses, and in "1x2x3" the second part "2x3" fails on its
            // trailing characters. The test for npos must come first, because x + 1 would
            // otherwise wrap to 0.
            if (x == std::string_view::npos || !parseInt(v.substr(0, x), w) ||
                !parseInt(v.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) {
                r.error = "--size takes WIDTHxHEIGHT in pixels, each from 1 to " +
                          std::to_string(kMaxWindowSide) + ", not '" + std::string(v) + "'";
                return r;
            }
            o.size = WindowSize{static_cast<int>(w), static_cast<int>(h)};
        } else if (flag == "--render-scale") {
            if (!value(v)) return r;
            float scale = 0.0f;
            if (!parseFloat(v, scale) || scale < 0.25f || scale > 1.0f) {
                r.error = "--render-scale takes a scale from 0.25 to 1, not '" + std::string(v) + "'";
                return r;
            }
            o.renderScale = scale;
        } else if (flag == "--safe-area") {
            if (!value(v)) return r;
            std::array<float, 4> insets{};
            std::size_t n = 0;
            bool good = true;
            std::string_view rest = v;
            // Reads exactly four numbers, one per pass, cutting each off the front of rest. With
            // "0,44,0,34" the passes see "0", "44", "0" and "34". The values go to a local array,
            // so a bad list leaves the option as it was.
            for (; good && n < insets.size(); ++n) {
                const auto comma = rest.find(',');
                const bool last = n + 1 == insets.size();
                // A comma must follow each of the first three numbers and must not follow the
                // fourth. "1,2,3" therefore fails on the third pass, and "1,2,3,4,5" on the
                // fourth.
                good = (comma == std::string_view::npos) == last &&
                       parseFloat(rest.substr(0, comma), insets[n]) && insets[n] >= 0.0f &&
                       insets[n] <= static_cast<float>(kMaxWindowSide);
                rest = last ? std::string_view() : rest.substr(comma + 1);
            }
            if (!good) {
                r.error = "--safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, each from 0 to " +
                          std::to_string(kMaxWindowSide) + ", not '" + std::string(v) + "'";
                return r;
            }
            o.safeArea = insets;
        } else if (flag == "--record") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--record needs a file path";
                return r;
            }
            o.recordPath = std::string(v);
        } else if (flag == "--bot") {
            if (!noValue()) return r;
            o.bot = true;
        } else if (flag == "--table") {
            if (!noValue()) return r;
            o.table = true;
        } else if (flag == "--soak" || flag == "--dives" || flag == "--site" || flag == "--coins") {
            if (!value(v)) return r;
            std::int64_t n = 0;
            // Four whole-number flags share this branch and differ in their limits: coins may be
            // 0, the others start at 1. The upper limit of 1000000000 fits a 32-bit int, so the
            // casts below lose nothing; raising it past 2147483647 would break that.
            const std::int64_t least = flag == "--coins" ? 0 : 1;
            const std::int64_t most = flag == "--soak" ? 100000000 : 1000000000;
            if (!parseInt(v, n) || n < least || n > most) {
                r.error = message(flag, " takes a whole number from " + std::to_string(least) + " to " +
                                            std::to_string(most) + ", not '" + std::string(v) + "'");
                return r;
            }
            if (flag == "--soak") o.soak = n;
            if (flag == "--dives") o.dives = static_cast<int>(n);
            if (flag == "--site") o.site = static_cast<int>(n);
            if (flag == "--coins") o.coins = static_cast<int>(n);
        } else if (flag == "--xp") {
            if (!value(v)) return r;
            float xp = 0.0f;
            if (!parseFloat(v, xp) || xp < 1.0f || xp > 50.0f) {
                r.error = "--xp takes experience from 1 to 50, not '" + std::string(v) + "'";
                return r;
            }
            o.xp = xp;
        } else if (flag == "--gear") {
            if (!value(v)) return r;
            // A repeated --gear replaces the earlier list instead of adding to it, like the other
            // flags that take a value.
            o.gear.clear();
            std::string_view rest = v;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                const std::string_view code = rest.substr(0, comma);
                // An empty code stops the split and leaves a shortened list, as "A,,B" leaves just
                // "A". The check after the loop turns that into an error.
                if (code.empty()) break;
                o.gear.emplace_back(code);
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
            // The loop alone does not notice a trailing comma: "A," ends with the list holding "A"
            // and nothing left to read. Testing for an empty list first also protects v.back(),
            // which must not be called on an empty value.
            if (o.gear.empty() || v.back() == ',' || v.find(",,") != std::string_view::npos) {
                r.error = "--gear takes item codes separated by commas (FN_Fibre,WS_Basic), not '" +
                          std::string(v) + "'";
                return r;
            }
        } else {
            r.error = "unknown flag '" + std::string(arg) + "'";
            return r;
        }
    }
    // The optionals are tested for being set, not for their value, so "--coins 0" counts as a bot
    // option.
    const bool botOptions = o.site || !o.gear.empty() || o.xp || o.coins || o.dives || o.table;
    // The first matching rule gives the message, so the order decides what the user reads. For
    // example, "--bot --soak 5" matches the rule to choose one before the rule that asks for
    // --headless.
    if (o.headless && !o.screenshotPath.empty())
        r.error = "--screenshot needs the window: leave out --headless";
    else if (!o.recordPath.empty() && (o.headless || o.bot || o.soak))
        r.error = "--record writes down a run in the window: leave out --headless, --bot and --soak";
    else if (!o.recordPath.empty() && !o.inputPath.empty())
        r.error = "--record writes down what is played in the window; it takes no --input";
    else if (o.bot && o.soak)
        r.error = "--bot and --soak are two runs: choose one";
    else if (o.soak && !o.headless)
        r.error = "--soak runs headless: add --headless";
    else if (botOptions && !o.bot)
        r.error = "--site, --gear, --xp, --coins, --dives and --table are the bot's: add --bot";
    else if (o.table && (o.site || !o.gear.empty() || o.xp || o.coins))
        r.error =
            "--table plays every site with the player who reaches it: leave out --site, --gear, --xp and "
            "--coins";
    else if ((o.bot || o.soak) && (!o.inputPath.empty() || !o.screenshotPath.empty() || !o.scene.empty()))
        r.error =
            "the bot and the soak play from the dive scene on their own: leave out --input, --scene and "
            "--screenshot";
    // This comes after the checks on purpose of their wording: were it set earlier, "--bot
    // --screenshot a.png" would be told to leave out a --headless that was not typed.
    if (o.bot) o.headless = true;
    return r;
}

}  // namespace engine::app
