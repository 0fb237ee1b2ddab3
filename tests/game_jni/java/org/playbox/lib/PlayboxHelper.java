// Test double of the app's Java helper as the game library meets it: the sixteen
// static methods, each recording its call ("name" or "name argument") and string
// methods answering what the test set.
package org.playbox.lib;

import java.util.ArrayList;
import java.util.List;

public final class PlayboxHelper {
    private static final List<String> calls = new ArrayList<>();
    private static String bannerHeight = "50";

    private PlayboxHelper() {}

    private static synchronized void record(String method, String arg) {
        calls.add(arg == null ? method : method + " " + arg);
    }

    public static void showBanner() { record("showBanner", null); }
    public static void hideBanner() { record("hideBanner", null); }
    public static String getBannerHeight() { record("getBannerHeight", null); return bannerHeight; }
    public static void setBannerY(String y) { record("setBannerY", y); }
    public static void showInterstitial() { record("showInterstitial", null); }
    public static void showRewardVideo() { record("showRewardVideo", null); }
    public static void showSplash() { record("showSplash", null); }
    public static void onAllInit() { record("onAllInit", null); }
    public static void showCommon() { record("showCommon", null); }
    public static void onCommon() { record("onCommon", null); }
    public static void onMore() { record("onMore", null); }
    public static void onApp(String link) { record("onApp", link); }
    public static void onExit() { record("onExit", null); }
    public static String getSDPictures() { record("getSDPictures", null); return ""; }
    public static void savePrintScreen() { record("savePrintScreen", null); }
    public static void sendEmailPrintScreen() { record("sendEmailPrintScreen", null); }

    // ---- driven by the native test ----

    public static synchronized void setBannerHeight(String text) {
        bannerHeight = text;
    }

    // Every call since the last take, oldest first.
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
