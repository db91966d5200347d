/*
 * Runs the game library without a device, in virtual time. start() settles the end time, checks
 * the folders and launches; step() then delivers the events that are due and draws one frame,
 * until the end time, an `end` event or a signal sets over_. stop() measures what is left,
 * detaches the watcher and observers, and resets the engine's singletons. The steps share the
 * launched_ and over_ flags, the sorted event list with its index next_, and error_, which decides
 * the exit code.
 */
#include "host/Host.h"

#include <dlfcn.h>
#include <jni.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/Device.h"
#include "engine/image/TextureCache.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/RenderTexture.h"
#include "host/Interrupt.h"
#include "host/JavaSide.h"
#include "host/PlaceholderArt.h"
#include "host/ProblemLines.h"
#include "host/SceneWatcher.h"
#include "host/StartScene.h"
#include "host/Trace.h"
#include "host/TraceObservers.h"

#ifndef PG_GAME_LIBRARY
#error "PG_GAME_LIBRARY (the path of the built game library) must be defined by the build"
#endif
#ifndef PG_JAVA_CLASSES
#error "PG_JAVA_CLASSES (the folder of the Java side's classes) must be defined by the build"
#endif

namespace fs = std::filesystem;

namespace {

// The view the engine's Android glue makes before launch.
constexpr const char* kViewName = "Android app";
// A script without `end` runs this long past its last event, so that the event shows.
constexpr double kAfterLastEvent = 1.0;
// Events due within this of a frame's start are delivered before it (sums of 1/60 s).
constexpr double kTimeSlack = 1e-9;

using OnLoad = jint (*)(JavaVM*, void*);

std::string withSlash(std::string path) {
    // An empty path stays empty, because "" stands for "no folder" and a slash would turn it into
    // the root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    // The path is cleaned as text only, so symbolic links are kept. If the current folder cannot
    // be read, the path comes back as given.
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// A folder that exists (made if needed) and takes a file.
bool writableFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error of create_directories() is not looked at; this test decides.
    if (!fs::is_directory(folder, ec)) return false;
    const std::string probe = withSlash(folder) + ".pg_host_probe";
    {
        // Writing a real file also catches a full or read-only disk, which a look at the folder
        // would not. The inner block closes the stream before the probe is removed.
        std::ofstream out(probe, std::ios::binary);
        if (!out || !(out << "ok") || !out.flush()) return false;
    }
    return fs::remove(probe, ec);
}

// No JVM: the library is opened directly and its load hook gets no VM, so every bridge
// call finds no class.
bool loadWithoutJava(std::string& error) {
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here with a
    // message instead of in the middle of a run.
    void* handle = dlopen(PG_GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot open the game library: ") + (why ? why : PG_GAME_LIBRARY);
        return false;
    }
    auto onLoad = reinterpret_cast<OnLoad>(dlsym(handle, "JNI_OnLoad"));
    if (!onLoad) {
        error = "the game library has no JNI_OnLoad";
        return false;
    }
    // The handle stays open: the game runs from it for the rest of the process.
    onLoad(nullptr, nullptr);
    return true;
}

}  // namespace

// The observers and the watcher keep a reference to the trace, so trace_ has to be declared before
// them in the class: members are built in that order and destroyed in reverse.
Host::Host(HostOptions options)
    : options_(std::move(options)),
      trace_(std::make_unique<Trace>()),
      observers_(std::make_unique<TraceObservers>(*trace_)),
      watcher_(std::make_unique<SceneWatcher>(*trace_)),
      placeholders_(std::make_unique<PlaceholderArt>()),
      problems_(std::make_unique<ProblemLines>()) {
    problems_->setPlaceholders(options_.placeholders);
    observers_->setProblems(problems_.get());
}

Host::~Host() {
    // Covers a caller that never called stop(). After an earlier stop() launched_ is false, so the
    // teardown is not repeated. The temporary folder goes last, when the engine can no longer
    // write to it.
    stop();
    if (ownWritable_) {
        std::error_code ec;
        fs::remove_all(writableDir_, ec);
    }
}

std::vector<std::string> Host::traceLines() const { return trace_->lines(); }

std::vector<std::string> Host::traceLinesFrom(size_t first) const { return trace_->linesFrom(first); }

const std::vector<std::string>& Host::layersSeen() const { return watcher_->layersSeen(); }

bool Host::fail(const std::string& message) {
    // The first message wins, since later failures are often its consequences. Returning false
    // lets callers write `return fail(...)`.
    if (error_.empty()) error_ = message;
    return false;
}

int Host::run() {
    Script script;
    if (!options_.script.empty()) {
        std::string why;
        if (!Script::load(options_.script, script, why)) {
            fail(why);
            return 1;
        }
    }
    return run(script);
}

int Host::run(const Script& script) {
    // stop() also follows a failed start, because launch() may have set up part of the engine by
    // then.
    if (start(script)) {
        while (step()) {
        }
    }
    return stop();
}

bool Host::start(const Script& script) {
    if (started_) return fail("a host plays one run");
    started_ = true;
    script_ = script;
    next_ = 0;
    if (!script_.events.empty()) {
        // Without `end`, a last event at 3.0 s gives an end time of 4.0 s.
        endTime_ = script_.hasEnd() ? script_.endTime() : script_.endTime() + kAfterLastEvent;
    } else {
        // A script without events still launches the game: its first frame (step() always
        // runs one), or the seconds asked for.
        endTime_ = options_.script.empty() || options_.secondsGiven ? options_.seconds : 0;
    }
    return prepareFolders() && launch();
}

bool Host::add(const ScriptEvent& event) {
    // A NaN time has to be refused here: comparisons with it are false, so it would pass both
    // tests below.
    if (!launched_ || over_ || !std::isfinite(event.time)) return false;
    if (!script_.events.empty() && event.time < script_.events.back().time) return false;
    if (event.time + kTimeSlack < eng::Clock::now()) return false;
    // Appending keeps the list sorted by time, which step() relies on as it moves next_ forward
    // only.
    script_.events.push_back(event);
    return true;
}

bool Host::prepareFolders() {
    std::error_code ec;
    if (!options_.assets.empty()) {
        const std::string dir = absolute(options_.assets);
        if (fs::is_directory(dir, ec)) {
            // A missing default folder is no error: assetsDir_ stays empty and the game runs
            // without assets. Only a folder that the user named must exist.
            assetsDir_ = withSlash(dir);
        } else if (options_.assetsGiven) {
            return fail("the asset folder " + options_.assets + " does not exist");
        }
    }
    if (options_.writable.empty()) {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = withSlash(tmp && *tmp ? tmp : "/tmp") + "pg_host.XXXXXX";
        // mkdtemp() writes the real name over the X's in the string's own buffer, so the pattern
        // cannot be a constant.
        if (!mkdtemp(pattern.data())) return fail("cannot make a temporary writable folder");
        writableDir_ = withSlash(pattern);
        // Marks the folder for deletion in the destructor; a folder given by the user is never
        // removed.
        ownWritable_ = true;
    } else {
        writableDir_ = withSlash(absolute(options_.writable));
        if (!writableFolder(writableDir_))
            return fail("the writable folder " + options_.writable + " cannot be written");
    }
    if (!options_.shots.empty()) {
        shotsDir_ = withSlash(absolute(options_.shots));
        if (!writableFolder(shotsDir_))
            return fail("the shots folder " + options_.shots + " cannot be written");
    }
    if (!options_.trace.empty() && !trace_->open(options_.trace))
        return fail("cannot write the trace file " + options_.trace);
    // Longest first, in case one folder holds the other.
    std::vector<std::pair<std::string, std::string>> standIns = {{writableDir_, "$WRITABLE/"}};
    if (!assetsDir_.empty()) standIns.push_back({assetsDir_, "$ASSETS/"});
    if (standIns.size() == 2 && standIns[1].first.size() > standIns[0].first.size())
        std::swap(standIns[0], standIns[1]);
    trace_->setPathStandIns(standIns);
    return true;
}

void Host::resetEngine() {
    // The director goes first and the pool is drained next, so that the scene's nodes let go of
    // their textures while the texture cache still exists. This runs before a launch as well as
    // after a run, which lets a second host in the same process start from a fresh engine.
    eng::Director::destroyInstance();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::destroyInstance();
    eng::SimpleAudioEngine::destroyInstance();
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::Device::reset();
    eng::GLView::resetGLContextAttrs();
    eng::Renderer::resetCurrent();
    eng::Application::resetOpenURL();
    eng::JniHelper::reset();
    eng::Clock::reset();
}

bool Host::loadLibrary() {
    if (options_.java) {
        java_ = JavaSide::get(PG_JAVA_CLASSES, options_.checkJni, whyNoJava_);
        // A JVM that cannot be had is no failure: the run goes on without it and whyNoJava_ keeps
        // the reason.
        if (!java_) std::fprintf(stderr, "pg_host: running with no Java side: %s\n", whyNoJava_.c_str());
    } else {
        whyNoJava_ = "--no-java";
    }
    std::string why;
    if (java_ ? !java_->loadLibrary(PG_GAME_LIBRARY, why) : !loadWithoutJava(why))
        return fail("cannot load the game library: " + why);
    return true;
}

bool Host::launch() {
    resetEngine();
    // Seeded before the library loads, so that numbers drawn from its load hook on repeat with the
    // same seed.
    eng::Random::seed(options_.seed);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths(assetsDir_.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{assetsDir_});
    files->setWritablePath(writableDir_);
    // Set before the steps that can fail, because stop() tears the engine down only when this is
    // true.
    launched_ = true;

    observers_->installLog();
    observers_->installEngine(writableDir_);
    if (options_.placeholders) {
        // The lambda holds this host, which is sound because stop() destroys the texture cache
        // before the host goes.
        eng::TextureCache::getInstance()->setMissingImageProvider(
            [this](const std::string& name, eng::TextureCache::ImageProblem problem) {
                return placeholders_->textureFor(
                    name, problem == eng::TextureCache::ImageProblem::Undecodable);
            });
    }
    // The start hook makes a new application each time (the old one, if any, goes after).
    eng::Application* before = eng::Application::getInstance();
    if (!loadLibrary()) return false;
    observers_->installJni();

    eng::Application* app = eng::Application::getInstance();
    // An unchanged pointer means that loading ran no start hook, so the application would be one
    // left from an earlier run.
    if (!app || app == before) return fail("the game library did not create its application when loaded");
    app->initGLContextAttrs();
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create(kViewName);
    view->setFrameSize(float(options_.windowWidth), float(options_.windowHeight));
    director->setOpenGLView(view);
    if (!app->applicationDidFinishLaunching()) return fail("the game's launch failed");
    if (!options_.startScene.empty()) {
        // Before the first frame, so that the splash never runs.
        std::string why;
        eng::Scene* first = StartScene::create(PG_GAME_LIBRARY, options_.startScene, why);
        if (!first) return fail("cannot start on " + options_.startScene + ": " + why);
        director->replaceScene(first);
    }

    watcher_->install();
    if (!shotsDir_.empty()) {
        watcher_->setShots(shotsDir_, [this](const std::string& path) {
            // The flag brackets the save so that the observers can tell the host's own file from
            // the game's writes. The result is stored first, so the flag is lowered after a failed
            // save too.
            observers_->setHostWriting(true);
            const bool ok = eng::utils::saveScreenshot(path);
            observers_->setHostWriting(false);
            return ok;
        });
    }
    return true;
}

bool Host::step() {
    if (!launched_ || over_) return false;
    const double now = eng::Clock::now();
    // Signals are acted on only here, between frames, so a frame is never cut short. The message
    // goes through fail(), which makes stop() return 1.
    if (const int signal = Interrupt::pending()) {
        interruptedBy_ = signal;
        trace_->add(Trace::Line(now, "interrupted").str("signal", Interrupt::name(signal)));
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", now);
        fail(std::string("interrupted by ") + Interrupt::name(signal) + " at " + at +
             " s of virtual time");
        over_ = true;
        return false;
    }
    // With frames of 1/60 s, an event at 0.51 s waits for the frame at 31/60, about 0.517 s. The
    // slack matters for one at 0.5 s: thirty added steps may come out just below it, and the event
    // would slip by a frame.
    while (next_ < script_.events.size() && script_.events[next_].time <= now + kTimeSlack) {
        const ScriptEvent& event = script_.events[next_++];
        // `end` returns before mainLoop(), so events delivered just ahead of it in this step get
        // no frame of their own.
        if (event.verb == ScriptEvent::Verb::End) {
            over_ = true;
            return false;
        }
        deliver(event);
    }
    eng::Director* director = eng::Director::getInstance();
    // The frame count guarantees a first frame even when endTime_ is 0: the first call draws it
    // and the second one ends the run.
    if (now + kTimeSlack >= endTime_ && director->getTotalFrames() > 0) {
        over_ = true;
        return false;
    }
    director->mainLoop();
    // Gets the time at which the frame started, read before mainLoop().
    watcher_->afterFrame(now);
    // An interrupted or killed run leaves every frame's lines in the file.
    trace_->flush();
    return true;
}

void Host::endOfRun() {
    eng::Director* director = eng::Director::getInstance();
    // What the events after the last frame autoreleased goes as the next frame would drop it.
    eng::AutoreleasePool::current().drain();
    watcher_->atEnd();
    // The watcher's last work may leave autoreleased objects too. They go before the counting, so
    // liveNodes holds only what something still owns.
    eng::AutoreleasePool::current().drain();
    if (watcher_->failedShots()) fail("some screenshots could not be written to " + options_.shots);

    end_.endTime = eng::Clock::now();
    end_.frames = director->getTotalFrames();
    end_.liveNodes = eng::Node::liveNodeCount();
    eng::Scene* running = director->getRunningScene();
    end_.sceneNodes = SceneWatcher::countNodes(running);
    end_.runningLayer = SceneWatcher::layerName(running);
}

void Host::traceInput(const ScriptEvent& event) {
    using Verb = ScriptEvent::Verb;
    // Java callbacks have their own line with the result; `end` is no input.
    if (event.verb == Verb::Java || event.verb == Verb::End) return;
    Trace::Line line(eng::Clock::now(), ScriptEvent::verbName(event.verb));
    switch (event.verb) {
        case Verb::Tap:
        case Verb::Down:
        case Verb::Move:
        case Verb::Up:
        case Verb::Cancel:
            line.num("x", event.x).num("y", event.y);
            // Finger 0 is left out, so a trace line without the field means the first finger.
            if (event.finger != 0) line.integer("finger", event.finger);
            break;
        case Verb::Tilt: line.num("x", event.x).num("y", event.y).num("z", event.z); break;
        default: break;
    }
    if (event.line > 0) line.integer("line", event.line);
    trace_->add(line);
}

void Host::deliver(const ScriptEvent& event) {
    using Verb = ScriptEvent::Verb;
    // Traced before delivery, so the input's line stands above the lines for what it causes.
    traceInput(event);
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    const float x = float(event.x), y = float(event.y);
    switch (event.verb) {
        case Verb::Tap:
            // Both halves arrive at the same virtual time with no frame between them, so the game
            // never draws the pressed state.
            view->handleTouchesBegin(0, x, y);
            view->handleTouchesEnd(0, x, y);
            break;
        case Verb::Down: view->handleTouchesBegin(event.finger, x, y); break;
        case Verb::Move: view->handleTouchesMove(event.finger, x, y); break;
        case Verb::Up: view->handleTouchesEnd(event.finger, x, y); break;
        case Verb::Cancel: view->handleTouchesCancel(event.finger, x, y); break;
        case Verb::Back:
            view->handleKeyPressed(eng::KeyCode::KEY_BACK);
            view->handleKeyReleased(eng::KeyCode::KEY_BACK);
            break;
        case Verb::Tilt: view->handleAcceleration(event.x, event.y, event.z, eng::Clock::now()); break;
        case Verb::Background:
            if (eng::Application* app = eng::Application::getInstance()) app->applicationDidEnterBackground();
            break;
        case Verb::Foreground:
            if (eng::Application* app = eng::Application::getInstance()) app->applicationWillEnterForeground();
            break;
        case Verb::Java: {
            if (!java_) {
                // The event is skipped with a notice and without fail(), so the same script can
                // run with or without Java and still exit with 0.
                std::fprintf(stderr, "pg_host: no Java side: line %d (java %s) skipped\n", event.line,
                             event.method.c_str());
                break;
            }
            std::string result, why;
            Trace::Line line(eng::Clock::now(), "callback");
            line.str("method", event.method).raw("args", event.args);
            if (java_->callNative(event.method, event.args, result, why)) line.raw("result", result);
            else line.str("error", trace_->withStandIns(why));
            // Added only once the result is known, so lines that the callback itself causes come
            // before this one, unlike those of other input. A failed call is traced as an error
            // and the run goes on.
            trace_->add(line);
            break;
        }
        case Verb::End: break;
    }
}

int Host::stop() {
    if (launched_) {
        // The order matters: the end state is measured while the scene still stands, and the
        // watcher and observers are detached before the reset so that the teardown is not traced
        // as the game's doing.
        endOfRun();
        launched_ = false;
        watcher_->uninstall();
        observers_->uninstall();
        if (java_) jvmMessages_ = java_->takeMessages();
        resetEngine();
        // The placeholder textures are let go after the nodes and the cache that used them. The
        // drain then empties the pool, so that liveAfterTeardown counts only nodes still held.
        placeholders_->clear();
        eng::AutoreleasePool::current().drain();
        end_.liveAfterTeardown = eng::Node::liveNodeCount();
    }
    // A failed close counts only when a trace file was asked for.
    if (!trace_->close() && !options_.trace.empty()) fail("cannot write the trace file " + options_.trace);
    return error_.empty() ? 0 : 1;
}
