// What the test build of the game library adds to the shipped one: a launch with a
// window, a cut-out and the asset pack, frames of the render loop, a look at the
// state the callbacks change, and a layout loaded inside the library. Only the probe build has these natives.
package org.playbox.lib;

public final class GameProbe {
    private GameProbe() {}

    // Flags of bannerState().
    public static final int VISIBLE = 1;
    public static final int LOADED = 2;
    public static final int PAUSED = 4;
    public static final int REWARD_READY = 8;
    public static final int STRIP = 16;
    public static final int MARKER = 32;

    public static native boolean launch(String assets, int width, int height, int safeTop, boolean consent);
    public static native void frames(int count);
    public static native int bannerState();
    public static native int scene();
    public static native float stripHeight();
    public static native String lastSoundOp();
    // The type of the node called `name` in the tree the layout loader makes of
    // `layout`, "" when the file gives no tree or no such node.
    public static native String layoutNodeType(String layout, String name);
}
