// The banner class of the Java side: its two callbacks are natives of the game library.
package org.playbox.lib;

public final class ADBannerManager {
    private ADBannerManager() {}

    public static native void onBannerSuccess();
    public static native void onBannerClose();
}
