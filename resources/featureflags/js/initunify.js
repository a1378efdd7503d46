/*
 * Glue between the desktop reader (web-channel object `callback`) and the
 * feature-flag client. The reader runs setFlagServiceUrl, setRolloutKey and
 * initRollout after every load, rolloutReadMultipleAnswerFeatureFlagForStartCourse
 * at every course start and showOverrides when its window is shown.
 * Answers are sent in a fixed order; the BLE answer always comes last because
 * it is the one that lets the desktop continue. Every evaluation answers, a
 * failed one with the flags the client kept. Nothing here logs the key.
 */
var initDone = false;
var rolloutEnvKey = "";
var rolloutEnvKeyUsed = "";
var flagServiceUrl = "";

var FLAG_NAMESPACE = "quorix_duruv_desktop";

var flags = {
    v1LateAttendance: FlagSdk.flag(),
    v1RosterAccess: FlagSdk.flag(),
    v1BLE: FlagSdk.flag()
};

// [flag, answer after initialisation, answer of a course start]; BLE last.
var FLAG_ANSWERS = [
    ["v1LateAttendance", "callbackReadFeatureFlagLateAttendanceDone", "callbackReadFeatureFlagLateAttendanceDoneForStartCourse"],
    ["v1RosterAccess", "callbackReadFeatureFlagRosterAccessDone", "callbackReadFeatureFlagRosterAccessDoneForStartCourse"],
    ["v1BLE", "callbackReadFeatureFlagBLEDone", "callbackReadFeatureFlagBLEDoneForStartCourse"]
];

// Custom properties of a course-start evaluation, in argument order.
var USER_PROPERTIES = ["user id", "email", "first name", "last name", "user institution id"];

// The channel opens asynchronously after the document has loaded.
var callbackReady = new Promise(function (resolve) {
    if (typeof callback !== "undefined" && callback)
        resolve();
    else
        document.addEventListener("callbackready", function () { resolve(); }, { once: true });
});

function setFlagServiceUrl(url) {
    flagServiceUrl = String(url || "");
}

function setRolloutKey(key) {
    rolloutEnvKey = String(key || "");
}

function sendAnswers(column) {
    FLAG_ANSWERS.forEach(function (entry) {
        callback[entry[column]](entry[0], flags[entry[0]].isEnabled() ? "true" : "false");
    });
}

async function initRollout() {
    if (!rolloutEnvKey || (initDone && rolloutEnvKeyUsed === rolloutEnvKey))
        return;
    var key = rolloutEnvKey;
    if (!initDone)
        FlagSdk.register(flags, FLAG_NAMESPACE);
    FlagSdk.unfreeze(FLAG_NAMESPACE);
    try {
        await FlagSdk.setup(key, { fetch: window.fetch.bind(window), serviceUrl: flagServiceUrl });
    } catch (e) {
        // The desktop goes on at once with the flags as they are (the client
        // keeps them on a failure), as it would after waiting in vain.
        console.warn("feature flags: set-up failed: " + e.message);
        await callbackReady;
        sendAnswers(1);
        return;
    }
    rolloutEnvKeyUsed = key;
    await callbackReady;
    callback.callbackRolloutFeatureFlagWhenInitRollout(FLAG_NAMESPACE, FLAG_NAMESPACE);
    sendAnswers(1);
    initDone = true;
    callback.callbackInitRolloutDone();
}

async function evaluateForStartCourse(values) {
    FlagSdk.unfreeze(FLAG_NAMESPACE);
    var fetched = USER_PROPERTIES.map(function (name, i) {
        return FlagSdk.setCustomStringProperty(name, values[i]);
    });
    await callbackReady;
    callback.callbackRolloutFeatureFlagForStartCourse(values[0], values[1], values[2], values[3], values[4]);
    try {
        await Promise.all(fetched);
    } catch (e) {
        // As above: the stored flags answer, so the course start goes on.
        console.warn("feature flags: course-start evaluation failed: " + e.message);
    }
    sendAnswers(2);
}

function rolloutReadMultipleAnswerFeatureFlagForStartCourse(userId, email, firstName, lastName, institutionId) {
    var values = [userId, email, firstName, lastName, institutionId].map(function (v) {
        return String(v === undefined || v === null ? "" : v);
    });
    evaluateForStartCourse(values);
}

function showOverrides() {
    FlagSdk.showOverrides();
}

initRollout();
