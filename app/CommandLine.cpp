/*
 * Turns the program's arguments into an Options value or a single error message. The platform's
 * parser reads the arguments first and hands back the ones it leaves over in Rest; a loop then
 * matches those against the app's own options, and the checks after the loop reject combinations
 * that don't go together. ParseResult.Error is the one sign of failure: when it is set, Value may
 * be half filled and shouldn't be used. Nothing here prints or exits, so --help comes back as a
 * flag.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace App {
namespace {

// Takes the whole text as one decimal number or fails. std::from_chars skips no leading space and
// accepts no plus sign, and ptr must reach the end, so "12" gives 12 while "12x", " 12", "+12" and
// an empty text are refused. A number too large for T fails through ec, as does a minus sign when
// T is unsigned. A refused text can still change out: "12x" leaves 12 in it.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

// The launch options are parsed by the platform but described here beside the app's own, so this
// text has to be edited by hand when either set, or a default it quotes, changes.
std::string Usage() {
    return "usage: soulhands [options]\n"
           "  --headless          no window, GL or audio device; fixed frame delta (300 frames unless "
           "--frames)\n"
           "  --offscreen         real GL frames without a display (also SDL_VIDEODRIVER=offscreen)\n"
           "  --fullscreen        fill the screen\n"
           "  --gles              draw through an OpenGL ES 3.0 context, as on a phone\n"
           "  --frames N          run N frames, then exit\n"
           "  --screenshot FILE   write frame N (--frames, 1 by default) as a PNG, then exit\n"
           "  --delta S           every frame steps game time by S seconds, in every mode (default for\n"
           "                      --headless and --screenshot: 0.016667; --frame-delta also works)\n"
           "  --fps N             cap real-time frames at N per second (default: the display's refresh\n"
           "                      rate, 60 when unknown)\n"
           "  --seed N            seed the shared random source so a run repeats exactly\n"
           "  --scene NAME        start this scene instead of the main scene\n"
           "  --data-dir DIR      keep the profile and logs in DIR\n"
           "  --assets DIR        read scenes and assets from DIR\n"
           "  --log-file FILE     also write the log to FILE\n"
           "  --autoplay          a bot plays the game: it kills the enemies of each control point\n"
           "  --levels N          with --autoplay: play N levels in a row, then exit\n"
           "  --runs K            with --autoplay --levels: play the levels K times from the same profile,\n"
           "                      seed after seed; the report sums each level up over the runs\n"
           "  --report FILE       with --autoplay: write a JSON report of the levels played to FILE\n"
           "  --lose              with --autoplay: the bot goes through the screens but never fights,\n"
           "                      so the enemies win every level\n"
           "  --debug-panel       open the testers' debug panel (F1 or a three-finger tap) at start\n"
           "  --record FILE       write every input that reaches the game, and the seed, to FILE\n"
           "  --replay FILE       play a recording back at its frame delta, from the profile it started\n"
           "                      with (the player's stays untouched); both print 'state hash: <hex>'\n"
           "  --finish-shot FILE  with --autoplay: write a PNG of the first finish celebration to FILE\n"
           "  --timings           print the start-up's split (process, assets, main scene, first frame)\n"
           "  --help              this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    // The views point into args or at a string literal, so no text is copied; args must stay
    // unchanged for as long as the views are in use.
    std::vector<std::string_view> views;
    views.reserve(args.size());
    for (const std::string& a : args) {
        // The older name of --delta still works.
        views.emplace_back(a == "--frame-delta" ? std::string_view("--delta") : std::string_view(a));
    }
    Engine::Platform::LaunchOptionsResult launch = Engine::Platform::ParseLaunchOptions(views);
    // A bad launch option ends the parse before the app's options are looked at, so its message is
    // the one reported.
    if (!launch.Ok()) {
        r.Error = launch.Error;
        return r;
    }
    r.Value.Launch = std::move(launch.Options);
    // Rest is copied out and then cleared, so the returned options don't carry the app's arguments
    // along as leftovers. The copy is const, which keeps the reference taken in the loop valid
    // while i moves on.
    const std::vector<std::string> rest = r.Value.Launch.Rest;
    r.Value.Launch.Rest.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // Takes the argument after the current option and moves i onto it, so the loop doesn't
        // read it again as an option: for --scene Demo --gles, i goes from 0 to 1 here and the
        // loop continues at 2. The value is taken as it stands, even if it starts with dashes.
        // With nothing left it sets Error, and the caller must return.
        auto value = [&](std::string& out) {
            if (i + 1 >= rest.size()) {
                r.Error = a + " needs a value";
                return false;
            }
            out = rest[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            r.Value.Help = true;
        } else if (a == "--gles") {
            r.Value.Gles = true;
        } else if (a == "--debug-panel") {
            r.Value.DebugPanel = true;
        } else if (a == "--timings") {
            r.Value.Timings = true;
        } else if (a == "--seed") {
            if (!value(v)) {
                return r;
            }
            // Parsed into a local, so Seed holds a value only after a good number. An absent seed
            // thus stays distinct from --seed 0, which the replay check below relies on.
            unsigned seed = 0;
            if (!ParseNumber(v, seed)) {
                r.Error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            r.Value.Seed = seed;
        } else if (a == "--autoplay") {
            r.Value.Autoplay = true;
        } else if (a == "--levels") {
            if (!value(v)) {
                return r;
            }
            // 0 is refused because AutoplayLevels uses it for "no end"; leaving the option out is
            // the way to ask for that.
            if (!ParseNumber(v, r.Value.AutoplayLevels) || r.Value.AutoplayLevels < 1) {
                r.Error = "--levels needs a whole number of levels, 1 or more, not '" + v + "'";
                return r;
            }
        } else if (a == "--lose") {
            r.Value.AutoplayLoses = true;
        } else if (a == "--runs") {
            if (!value(v)) {
                return r;
            }
            if (!ParseNumber(v, r.Value.AutoplayRuns) || r.Value.AutoplayRuns < 1) {
                r.Error = "--runs needs a whole number of runs, 1 or more, not '" + v + "'";
                return r;
            }
        } else if (a == "--report") {
            if (!value(r.Value.ReportFile)) {
                return r;
            }
        } else if (a == "--record") {
            if (!value(r.Value.RecordFile)) {
                return r;
            }
        } else if (a == "--replay") {
            if (!value(r.Value.ReplayFile)) {
                return r;
            }
        } else if (a == "--finish-shot") {
            if (!value(r.Value.FinishShot)) {
                return r;
            }
        } else if (a == "--scene") {
            if (!value(r.Value.Scene)) {
                return r;
            }
        } else if (a == "--assets") {
            if (!value(r.Value.AssetDir)) {
                return r;
            }
        } else if (a == "--log-file") {
            if (!value(r.Value.LogFile)) {
                return r;
            }
        } else {
            r.Error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Combinations are checked after the loop, so the order of the options doesn't matter:
    // --levels 3 --autoplay is as good as --autoplay --levels 3.
    if (!r.Value.Autoplay &&
        (r.Value.AutoplayLevels > 0 || !r.Value.ReportFile.empty() || r.Value.AutoplayLoses)) {
        r.Error = "--levels, --report and --lose go with --autoplay";
        return r;
    }
    // 1 is the default, so --runs 1 looks the same as no --runs and passes without --levels.
    // --autoplay needs no test here: the check above has already refused levels without it.
    if (r.Value.AutoplayRuns > 1 && r.Value.AutoplayLevels == 0) {
        r.Error = "--runs goes with --autoplay --levels N";
        return r;
    }
    if (!r.Value.ReplayFile.empty()) {
        // A replay repeats the recorded run: everything that run started from comes from the file.
        const Options& o = r.Value;
        // Names the first clash in this order and no more, so dropping one option may bring up the
        // next. A delta counts as given when it is above 0.
        const char* clash = !o.RecordFile.empty()       ? "--record"
                            : o.Autoplay                ? "--autoplay"
                            : o.Seed.has_value()        ? "--seed"
                            : !o.Scene.empty()          ? "--scene"
                            : o.Launch.Delta > 0.0f     ? "--delta"
                            : !o.Launch.DataDir.empty() ? "--data-dir"
                                                        : nullptr;
        if (clash != nullptr) {
            r.Error = std::string("--replay takes the input, seed, scene, frame delta and profile from the "
                                  "recording: drop ") +
                      clash;
        }
    }
    if (!r.Value.FinishShot.empty() && (!r.Value.Autoplay || r.Value.Headless())) {
        r.Error = "--finish-shot goes with --autoplay and needs GL (not --headless)";
    } else if (!r.Value.FinishShot.empty() && r.Value.Launch.Delta <= 0.0f) {
        // As with --screenshot: a fixed delta, so the same command writes the same picture.
        r.Value.Launch.Delta = Engine::Platform::LaunchOptions::DefaultFixedDelta;
    }
    return r;
}

} // namespace App
