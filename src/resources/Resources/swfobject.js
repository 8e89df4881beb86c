// PLACEHOLDER for the Flash tour's loader script.
//
// A published Flash tour copies this file into its "resources" folder and its
// page loads it to embed the viewer movie LxViewer.swf. The real loader
// script is supplied separately: put it here, under this name, in the
// Resources folder beside the program (or the folder named in the
// preferences) before publishing a tour that is meant to play.
