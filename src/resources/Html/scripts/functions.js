// Folds a section of the page away, or opens it again, when its heading is
// clicked.
document.addEventListener("DOMContentLoaded", function () {
    var headings = document.querySelectorAll(".section > h2");
    for (var i = 0; i < headings.length; ++i) {
        headings[i].addEventListener("click", function () {
            this.parentNode.classList.toggle("folded");
        });
    }
});
