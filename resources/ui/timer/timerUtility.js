.pragma library

function pad2(value) {
    return value < 10 ? "0" + value : "" + value;
}

// The argument is in seconds and may be fractional. Seconds round up but stop
// at 59 rather than carry into the minutes.
function formatTimeFromMilliSeconds(seconds) {
    var s = Math.max(0, seconds);
    var hours = Math.floor(s / 3600);
    var minutes = Math.floor((s % 3600) / 60);
    var secs = Math.min(59, Math.ceil(s % 60));
    return {
        hours: "" + hours,
        minutes: pad2(minutes),
        seconds: pad2(secs),
        valid: s <= 9 * 3600
    };
}

function toMilliSeconds(hours, minutes, seconds) {
    return (parseInt(hours, 10) * 3600 + parseInt(minutes, 10) * 60 + parseInt(seconds, 10)) * 1000;
}

// "h:mm:ss" of a remaining time in milliseconds.
function digitsFromMilliSeconds(remainingMs) {
    var t = formatTimeFromMilliSeconds(remainingMs / 1000);
    return t.hours + ":" + t.minutes + ":" + t.seconds;
}
