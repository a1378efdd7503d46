// Measures each typeset formula ("mykatex1", "mykatex2", ...): a deep copy of
// its element, laid out far off the page, gives the element's own size. A
// formula in a cell of a batch page has its cell fitted to it, 8 px before
// and 12 px after the element, so that the cells' pictures do not overlap.
// The script's value is one [x, y, width, height] per formula: where its
// picture starts in the page and the element's size.
(function () {
    try {
        var elements = document.querySelectorAll("[id^=mykatex]");
        if (elements.length === 0) {
            console.log("Span element with id mykatex1 not found.");
            return [];
        }
        var sizes = [];
        for (var i = 0; i < elements.length; ++i) {
            var holder = document.createElement("span");
            holder.style.visibility = "hidden";
            holder.style.position = "absolute";
            holder.style.left = "-9999px";
            holder.style.top = "-9999px";
            holder.appendChild(elements[i].cloneNode(true));
            document.body.appendChild(holder);
            sizes.push([holder.offsetWidth, holder.offsetHeight]);
            document.body.removeChild(holder);
        }
        for (var j = 0; j < elements.length; ++j) {
            var cell = elements[j].parentElement;
            if (cell && cell.className === "latexcell") {
                cell.style.width = (sizes[j][0] + 12) + "px";
                cell.style.height = (sizes[j][1] + 12) + "px";
                cell.style.overflow = "hidden";
            }
        }
        var result = [];
        for (var k = 0; k < elements.length; ++k) {
            var parent = elements[k].parentElement;
            var x = 0;
            var y = 0;
            if (parent && parent.className === "latexcell") {
                var box = parent.getBoundingClientRect();
                x = Math.round(box.left + window.scrollX);
                y = Math.round(box.top + window.scrollY);
            }
            result.push([x, y, sizes[k][0], sizes[k][1]]);
            console.log("latex element size: " + sizes[k][0] + " x " + sizes[k][1]);
        }
        return result;
    } catch (e) {
        console.log("There was an error finding the size");
        return [];
    }
})();
