// Test double of the banner class whose static natives the game library exports.
package org.playbox.lib;

public final class ADBannerManager {
    private ADBannerManager() {}

    public static native void onBannerSuccess();
    public static native void onBannerClose();
}
