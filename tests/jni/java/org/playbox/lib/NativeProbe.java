// Java calling into the native test library: the library is loaded the way an app
// loads the game library, and its natives are found by the JVM by their names.
package org.playbox.lib;

public final class NativeProbe {
    private NativeProbe() {}

    static native String echo(String text);
    static native void runBridgeCalls(int count);

    public static void load(String path) {
        System.load(path);
    }

    // A string made here from code points crosses into native code and back.
    public static int[] echoCodePoints(int[] codePoints) {
        String back = echo(new String(codePoints, 0, codePoints.length));
        return back == null ? null : back.codePoints().toArray();
    }

    public static void runInNativeFrame(int count) {
        runBridgeCalls(count);
    }

    // The Java side reports, as an ad network's listener would, on the calling thread.
    public static void fire(String event) {
        switch (event) {
            case "bannerSuccess": ADBannerManager.onBannerSuccess(); break;
            case "bannerClose": ADBannerManager.onBannerClose(); break;
            case "rewardVideoSuccess": ADRewardVideoManager.onRewardVideoSuccess(); break;
            case "rewardVideoClose": ADRewardVideoManager.onRewardVideoClose(); break;
            case "rewardVideoCloseComplete": ADRewardVideoManager.onRewardVideoCloseComplete(); break;
            default: throw new IllegalArgumentException(event);
        }
    }
}
