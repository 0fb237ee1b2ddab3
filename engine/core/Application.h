// The application object the engine starts: the game derives from it and hears
// launch, background and foreground. One instance per process sits in a slot;
// making a new one deletes the one before, so a restarted launch never leaks or
// keeps two delegates answering.
#pragma once

namespace lark {

class Application {
public:
    // The instance in the slot, or null before the first one is made.
    static Application* getInstance();
    // Deletes the instance in the slot, if any (a player ending its run, tests).
    static void destroyInstance();

    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called once by whoever launches the engine, after the window geometry and the
    // asset folders are set. False means the launch failed and nothing will run.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background / came back.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    // Takes the slot, deleting the previous occupant first, and sets up what every
    // launch needs: the layout loader makes its particle nodes as ParticleSystems
    // (a host that wants other emitters sets its factory after this).
    Application();
};

} // namespace lark
