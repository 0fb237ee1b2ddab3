// Test double of the reward-video class whose static natives the game library exports.
package org.playbox.lib;

public final class ADRewardVideoManager {
    private ADRewardVideoManager() {}

    public static native void onRewardVideoSuccess();
    public static native void onRewardVideoClose();
    public static native void onRewardVideoCloseComplete();
}
