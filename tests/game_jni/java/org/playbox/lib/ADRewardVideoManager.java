// The reward-video class of the Java side: its three callbacks are natives of the game library.
package org.playbox.lib;

public final class ADRewardVideoManager {
    private ADRewardVideoManager() {}

    public static native void onRewardVideoSuccess();
    public static native void onRewardVideoClose();
    public static native void onRewardVideoCloseComplete();
}
