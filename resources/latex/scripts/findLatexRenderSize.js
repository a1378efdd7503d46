// Measures the typeset formula: a deep copy of the span, laid out far off the
// page, gives the element's own size. The script's value is [width, height].
(function () {
    try {
        var element = document.getElementById("mykatex1");
        if (!element) {
            console.log("Span element with id mykatex1 not found.");
            return [0, 0];
        }
        var holder = document.createElement("span");
        holder.style.visibility = "hidden";
        holder.style.position = "absolute";
        holder.style.left = "-9999px";
        holder.style.top = "-9999px";
        holder.appendChild(element.cloneNode(true));
        document.body.appendChild(holder);
        var width = holder.offsetWidth;
        var height = holder.offsetHeight;
        document.body.removeChild(holder);
        console.log("latex element size: " + width + " x " + height);
        return [width, height];
    } catch (e) {
        console.log("There was an error finding the size");
        return [0, 0];
    }
})();
