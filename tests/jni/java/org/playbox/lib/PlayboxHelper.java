// Test double of the app's Java helper: the sixteen static methods the game calls,
// each recording the call; string methods answer what the test set.
package org.playbox.lib;

public final class PlayboxHelper {
    private PlayboxHelper() {}

    public static void showBanner() { HelperRecord.record("showBanner", null); }
    public static void hideBanner() { HelperRecord.record("hideBanner", null); }
    public static String getBannerHeight() { return HelperRecord.result("getBannerHeight"); }
    public static void setBannerY(String y) { HelperRecord.record("setBannerY", y); }
    public static void showInterstitial() { HelperRecord.record("showInterstitial", null); }
    public static void showRewardVideo() { HelperRecord.record("showRewardVideo", null); }
    public static void showSplash() { HelperRecord.record("showSplash", null); }
    public static void onAllInit() { HelperRecord.record("onAllInit", null); }
    public static void showCommon() { HelperRecord.record("showCommon", null); }
    public static void onCommon() { HelperRecord.record("onCommon", null); }
    public static void onMore() { HelperRecord.record("onMore", null); }
    public static void onApp(String link) { HelperRecord.record("onApp", link); }
    public static void onExit() { HelperRecord.record("onExit", null); }
    public static String getSDPictures() { return HelperRecord.result("getSDPictures"); }
    public static void savePrintScreen() { HelperRecord.record("savePrintScreen", null); }
    public static void sendEmailPrintScreen() { HelperRecord.record("sendEmailPrintScreen", null); }

    // An instance method of a known name: a static lookup must not find it.
    public void showMore() { HelperRecord.record("showMore", null); }
}
