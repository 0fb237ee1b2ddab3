// The Java side as the app has it: loads the game library by path and reports ad
// events through the native callbacks, on the calling (render) thread.
package org.playbox.lib;

public final class JavaSide {
    private JavaSide() {}

    public static void load(String path) {
        System.load(path);
    }

    public static void deliver(String event) {
        switch (event) {
            case "bannerSuccess": ADBannerManager.onBannerSuccess(); break;
            case "bannerClose": ADBannerManager.onBannerClose(); break;
            case "rewardVideoSuccess": ADRewardVideoManager.onRewardVideoSuccess(); break;
            case "rewardVideoClose": ADRewardVideoManager.onRewardVideoClose(); break;
            case "rewardVideoCloseComplete": ADRewardVideoManager.onRewardVideoCloseComplete(); break;
            default: throw new IllegalArgumentException("no such event: " + event);
        }
    }
}
