// Renders a fixed sample formula; handy for checking the page by hand.
function latexRender() {
    var html = katex.renderToString("\\sum_{i=1}^{n} i = \\frac{n(n + 1)}{2}");
    console.log(html);
    return html;
}
