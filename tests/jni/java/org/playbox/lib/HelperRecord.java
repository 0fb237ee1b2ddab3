// What the test double of the Java helper saw and what it is to answer: calls are
// kept as plain ASCII text (method name and the code points of the argument) so
// that the native test reads them without trusting any string conversion.
package org.playbox.lib;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

public final class HelperRecord {
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<String>> tracked = new ArrayList<>();
    private static boolean tracking;
    private static int[] nextResult = new int[0];
    private static boolean nullResult;
    private static String failing;
    private static WeakReference<Thread> lastCaller = new WeakReference<>(null);
    private static String lastCallerName = "";

    private HelperRecord() {}

    static synchronized void record(String method, String arg) {
        lastCaller = new WeakReference<>(Thread.currentThread());
        lastCallerName = Thread.currentThread().getName();
        if (tracking) {
            if (arg != null) {
                tracked.add(new WeakReference<>(arg));
            }
        } else {
            calls.add(arg == null ? method : method + " " + codePointText(arg));
        }
        if (method.equals(failing)) {
            throw new IllegalStateException("asked to fail: " + method);
        }
    }

    static synchronized String result(String method) {
        record(method, null);
        if (nullResult) {
            return null;
        }
        // A new object every call, so that a reference kept by the caller shows.
        String text = new String(nextResult, 0, nextResult.length);
        if (tracking) {
            tracked.add(new WeakReference<>(text));
        }
        return text;
    }

    public static String codePointText(String text) {
        StringBuilder out = new StringBuilder("[");
        text.codePoints().forEach(cp -> {
            if (out.length() > 1) {
                out.append(',');
            }
            out.append(String.format("U+%04X", cp));
        });
        // Lone surrogates are code points of their own in this walk.
        return out.append(']').toString();
    }

    // ---- driven by the native test ----

    public static synchronized void reset() {
        calls.clear();
        tracked.clear();
        tracking = false;
        nextResult = new int[0];
        nullResult = false;
        failing = null;
    }

    public static synchronized void setResult(int[] codePoints) {
        nextResult = codePoints.clone();
        nullResult = false;
    }

    // Builds the result from UTF-16 units, so that a lone surrogate can be returned.
    public static synchronized void setResultUnits(char[] units) {
        String text = new String(units);
        nextResult = text.codePoints().toArray();
        nullResult = false;
    }

    public static synchronized void setNullResult() {
        nullResult = true;
    }

    public static synchronized void failOn(String method) {
        failing = method;
    }

    public static synchronized int callCount() {
        return calls.size();
    }

    public static synchronized String callAt(int index) {
        return calls.get(index);
    }

    // From here on, calls are not listed; their strings are watched for being let go.
    public static synchronized void startTracking() {
        tracking = true;
        tracked.clear();
    }

    public static synchronized int trackedCount() {
        return tracked.size();
    }

    // How many watched strings are still reachable after full collections: each one
    // is a reference the native side kept.
    public static int liveTracked() {
        List<WeakReference<String>> copy;
        synchronized (HelperRecord.class) {
            copy = new ArrayList<>(tracked);
        }
        int live = copy.size();
        for (int round = 0; round < 5 && live > 0; ++round) {
            System.gc();
            live = 0;
            for (WeakReference<String> ref : copy) {
                if (ref.get() != null) {
                    ++live;
                }
            }
        }
        return live;
    }

    public static synchronized String lastCallerName() {
        return lastCallerName;
    }

    public static synchronized boolean lastCallerAlive() {
        Thread t = lastCaller.get();
        return t != null && t.isAlive();
    }

    public static synchronized boolean lastCallerIsCurrent() {
        return lastCaller.get() == Thread.currentThread();
    }
}
