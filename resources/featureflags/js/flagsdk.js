/*
 * Feature-flag client used by the feature-flag page (global `FlagSdk`).
 *
 * Wire format, one request per evaluation:
 *   POST <service URL>/flags
 *   Content-Type: text/plain;charset=UTF-8   (a CORS-simple request: no pre-flight)
 *   body: {"key":"<environment key>","namespaces":["<namespace>",...],
 *          "properties":{"<custom property name>":"<text>",...}}
 *   answer: 200, a JSON object mapping flag names to booleans, e.g.
 *           {"v1LateAttendance":true,"v1RosterAccess":false,"v1BLE":true}
 *   The service has to allow the page's origin (Access-Control-Allow-Origin).
 * The key and the user's properties travel in the body, never in the URL, so
 * they stay out of the browser's own messages about the request.
 *
 * A flag the answer does not name (or names with a non-boolean value) takes its
 * default. An unreachable service, an empty service URL, a non-2xx status or a
 * body that is not a JSON object fail the evaluation: the flags keep the values
 * they had and the caller sends no answers.
 *
 * Flags are frozen: a flag keeps the value it first reported until its
 * namespace is unfrozen, so a value never changes in the middle of a screen.
 * Local overrides (set in the override panel) win over the service and are kept
 * in the page's local storage.
 */
(function (global) {
    "use strict";

    var OVERRIDES_STORAGE_KEY = "flagsdk.overrides";
    var PANEL_ID = "flagsdk-overrides";

    var state = {
        key: "",
        serviceUrl: "",
        fetch: null,
        properties: {},
        values: {},        // flag name -> newest value from the service
        namespaces: {},    // namespace -> [Flag]
        pendingRefresh: null
    };

    function Flag(defaultValue) {
        this.defaultValue = defaultValue === true;
        this.namespace = "";
        this.name = "";
        this.frozen = undefined;
    }

    Flag.prototype.fullName = function () {
        return this.namespace + "." + this.name;
    };

    Flag.prototype.serviceValue = function () {
        var v = state.values[this.name];
        return typeof v === "boolean" ? v : this.defaultValue;
    };

    Flag.prototype.isEnabled = function () {
        var overrides = readOverrides();
        if (Object.prototype.hasOwnProperty.call(overrides, this.fullName()))
            return overrides[this.fullName()] === true;
        if (this.frozen === undefined)
            this.frozen = this.serviceValue();
        return this.frozen;
    };

    function readOverrides() {
        try {
            var parsed = JSON.parse(global.localStorage.getItem(OVERRIDES_STORAGE_KEY) || "{}");
            return parsed && typeof parsed === "object" && !Array.isArray(parsed) ? parsed : {};
        } catch (e) {
            return {};
        }
    }

    function writeOverrides(overrides) {
        try {
            global.localStorage.setItem(OVERRIDES_STORAGE_KEY, JSON.stringify(overrides));
        } catch (e) {
            // No storage: overrides last until the page reloads.
        }
    }

    function flag(defaultValue) {
        return new Flag(defaultValue);
    }

    function register(container, namespace) {
        var list = state.namespaces[namespace] || (state.namespaces[namespace] = []);
        Object.keys(container).forEach(function (name) {
            var f = container[name];
            if (!(f instanceof Flag) || list.indexOf(f) >= 0)
                return;
            f.namespace = namespace;
            f.name = name;
            list.push(f);
        });
    }

    function unfreeze(namespace) {
        (state.namespaces[namespace] || []).forEach(function (f) {
            f.frozen = undefined;
        });
    }

    function flagNames() {
        var names = [];
        Object.keys(state.namespaces).forEach(function (ns) {
            state.namespaces[ns].forEach(function (f) {
                names.push(f.name);
            });
        });
        return names;
    }

    function refresh() {
        if (!state.key || !state.serviceUrl || typeof state.fetch !== "function")
            return Promise.reject(new Error("flag service not configured"));
        var url = state.serviceUrl.replace(/\/+$/, "") + "/flags";
        var body = JSON.stringify({
            key: state.key,
            namespaces: Object.keys(state.namespaces),
            properties: state.properties
        });
        return state.fetch(url, {
            method: "POST",
            headers: { "Content-Type": "text/plain;charset=UTF-8" },
            body: body,
            cache: "no-store",
            credentials: "omit"
        }).then(function (response) {
            if (!response.ok)
                throw new Error("flag service answered " + response.status);
            return response.json();
        }).then(function (answer) {
            if (!answer || typeof answer !== "object" || Array.isArray(answer))
                throw new Error("flag service answer is not an object");
            var values = {};
            flagNames().forEach(function (name) {
                if (typeof answer[name] === "boolean")
                    values[name] = answer[name];
            });
            state.values = values;
        });
    }

    // Property changes made together share one request.
    function scheduleRefresh() {
        if (!state.pendingRefresh) {
            state.pendingRefresh = Promise.resolve().then(function () {
                state.pendingRefresh = null;
                return refresh();
            });
        }
        return state.pendingRefresh;
    }

    // Resolves once the flags were fetched with this key; the key is kept
    // even when that fails, so later evaluations can still succeed.
    function setup(key, options) {
        options = options || {};
        state.key = String(key || "");
        state.serviceUrl = String(options.serviceUrl || "");
        state.fetch = options.fetch;
        state.values = {};
        return refresh();
    }

    // Resolves once the flags were fetched with the new property.
    function setCustomStringProperty(name, value) {
        state.properties[String(name)] = String(value);
        return scheduleRefresh();
    }

    function panelRow(f) {
        var overrides = readOverrides();
        var overridden = Object.prototype.hasOwnProperty.call(overrides, f.fullName());
        var row = document.createElement("tr");
        var nameCell = document.createElement("td");
        nameCell.textContent = f.fullName();
        var serviceCell = document.createElement("td");
        serviceCell.textContent = f.serviceValue() ? "on" : "off";
        var overrideBox = document.createElement("input");
        overrideBox.type = "checkbox";
        overrideBox.className = "flagsdk-override";
        overrideBox.checked = overridden;
        var valueBox = document.createElement("input");
        valueBox.type = "checkbox";
        valueBox.className = "flagsdk-value";
        valueBox.checked = overridden ? overrides[f.fullName()] === true : f.serviceValue();
        valueBox.disabled = !overridden;
        function save() {
            var o = readOverrides();
            if (overrideBox.checked)
                o[f.fullName()] = valueBox.checked;
            else
                delete o[f.fullName()];
            valueBox.disabled = !overrideBox.checked;
            writeOverrides(o);
        }
        overrideBox.addEventListener("change", save);
        valueBox.addEventListener("change", save);
        row.appendChild(nameCell);
        row.appendChild(serviceCell);
        [overrideBox, valueBox].forEach(function (box) {
            var cell = document.createElement("td");
            cell.appendChild(box);
            row.appendChild(cell);
        });
        row.setAttribute("data-flag", f.fullName());
        return row;
    }

    // Lists every registered flag with a local override; rebuilt on each call
    // so it shows the newest service values.
    function showOverrides() {
        var old = document.getElementById(PANEL_ID);
        if (old)
            old.parentNode.removeChild(old);
        var panel = document.createElement("div");
        panel.id = PANEL_ID;
        var title = document.createElement("h3");
        title.textContent = "Feature flag overrides";
        panel.appendChild(title);
        var table = document.createElement("table");
        var head = document.createElement("tr");
        ["flag", "service", "override", "on"].forEach(function (text) {
            var th = document.createElement("th");
            th.textContent = text;
            head.appendChild(th);
        });
        table.appendChild(head);
        Object.keys(state.namespaces).forEach(function (ns) {
            state.namespaces[ns].forEach(function (f) {
                table.appendChild(panelRow(f));
            });
        });
        panel.appendChild(table);
        var clear = document.createElement("button");
        clear.textContent = "Clear overrides";
        clear.addEventListener("click", function () {
            writeOverrides({});
            showOverrides();
        });
        panel.appendChild(clear);
        document.body.appendChild(panel);
    }

    global.FlagSdk = {
        flag: flag,
        register: register,
        unfreeze: unfreeze,
        setup: setup,
        setCustomStringProperty: setCustomStringProperty,
        showOverrides: showOverrides
    };
})(window);
