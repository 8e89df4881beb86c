/*
 * The panorama view of the HTML5 tour: shows one panorama entry of the
 * tour's configuration inside a container element and lets the visitor look
 * round by dragging, with the arrow keys and with the wheel.
 *
 * Cube panoramas are six faces on the inside of a CSS 3D cube; a cylinder
 * picture is a ring of vertical slices; a flat picture is moved and scaled
 * in the plane. The preview strip stands in for the faces until they have
 * loaded. Pictures are shown through <img> elements only: no configuration
 * text ever reaches a style sheet, markup or script.
 *
 * Angles are degrees: pan grows to the right, tilt below the horizon, the
 * field of view is the horizontal one. The picture's left edge lies at pan
 * -180, as the stage keeps views: a full turn's centre (cube face 2) at pan
 * 0, a cylinder of a part of a turn from -180 to its field less 180. For a
 * flat picture pan and tilt are the picture pixel at the centre of the view
 * and the field is the width shown, in pixels.
 *
 *   var view = LxPanoView.create(container, panoramaEntry, options);
 *   view.getView()  -> {pan, tilt, fov}
 *   view.setView(pan, tilt, fov)   (held inside the limits)
 *   view.project(pan, tilt) -> {x, y} in the view's pixels, or null for a
 *       direction behind the camera (a flat picture: for a picture pixel,
 *       null until the picture has loaded)
 *   view.isFlat() -> true for a flat picture
 *   view.destroy()
 *
 * options: size "pc" or "mobile" (default: by screen size), keyboard (false
 * to leave the arrow keys alone), onChange(view) after every move,
 * onShown() once, when the preview or the pictures first show.
 */
var LxPanoView = (function () {
    "use strict";

    var FACE_NAMES = ["right", "front", "left", "backend", "top", "bottom"];
    var KEY_STEP = 5;            // degrees, or a twentieth of a flat view
    var WHEEL_FACTOR = 1.1;      // field change per wheel notch
    var LARGEST_FIELD = 150;     // a wider perspective degenerates
    var CYLINDER_SLICES = 72;

    function text(value) {
        return typeof value === "string" ? value : (typeof value === "number" ? String(value) : "");
    }

    function member(object, key) {
        if (object === null || typeof object !== "object" || Array.isArray(object))
            return undefined;
        return Object.prototype.hasOwnProperty.call(object, key) ? object[key] : undefined;
    }

    function attributes(object) {
        var found = member(object, "attributes");
        return found !== null && typeof found === "object" ? found : {};
    }

    function number(value, fallback) {
        var parsed = parseFloat(text(value));
        return isFinite(parsed) ? parsed : fallback;
    }

    // A path from the configuration as a URL relative to the tour's page:
    // "\" read as "/", every segment percent-encoded. Paths that would leave
    // the tour give null.
    function tourUrl(path) {
        var value = text(path);
        if (value === "")
            return null;
        var segments = value.replace(/\\/g, "/").split("/");
        var out = [];
        for (var i = 0; i < segments.length; ++i) {
            var segment = segments[i];
            if (segment === "" || segment === ".")
                continue;
            if (segment === "..")
                return null;
            out.push(encodeURIComponent(segment));
        }
        return out.length > 0 ? out.join("/") : null;
    }

    function clamp(value, low, high) {
        return Math.min(Math.max(value, low), high);
    }

    function wrapDegrees(value) {
        var wrapped = ((value + 180) % 360 + 360) % 360 - 180;
        return wrapped === -180 && value > 0 ? 180 : wrapped;
    }

    function makeElement(tag, style) {
        var element = document.createElement(tag);
        for (var key in style)
            element.style[key] = style[key];
        return element;
    }

    function makeImage(url, style) {
        var image = makeElement("img", style);
        image.alt = "";
        image.draggable = false;
        if (url !== null)
            image.src = url;
        return image;
    }

    function pictureList(images, size) {
        var list = member(member(images, size), "Lximage");
        if (!Array.isArray(list))
            list = list && typeof list === "object" ? [list] : [];
        // Keyed by the configuration's face types: no inherited members.
        var byType = Object.create(null);
        for (var i = 0; i < list.length; ++i) {
            var face = attributes(list[i]);
            var type = text(member(face, "Lxtype"));
            if (type !== "" && !Object.prototype.hasOwnProperty.call(byType, type))
                byType[type] = tourUrl(member(face, "Lxpath"));
        }
        return byType;
    }

    function viewPart(property, key) {
        var part = attributes(member(property, key));
        return {
            pan: number(member(part, "Lxpan"), NaN),
            tilt: number(member(part, "Lxtilt"), NaN),
            fov: number(member(part, "Lxfov"), NaN)
        };
    }

    // What the view needs of one panorama entry, with defaults for what is
    // missing or malformed.
    function readPanorama(entry, size) {
        var images = member(entry, "Lximages");
        var kind = text(member(attributes(images), "Lxtype"));
        var panoAttributes = attributes(entry);
        var projection = text(member(panoAttributes, "Lxprojection")).toLowerCase();
        var mode = kind === "cylinder" ? "cylinder" : "cube";
        if (mode === "cylinder" && (projection === "3" || projection === "flat"))
            mode = "flat";

        var sizeKey = size === "mobile" ? "Lxmoblie" : "Lxpc";
        var pictures = pictureList(images, sizeKey);
        var otherPictures = pictureList(images, sizeKey === "Lxpc" ? "Lxmoblie" : "Lxpc");
        var faces = [];
        if (mode === "cube") {
            for (var i = 0; i < 6; ++i) {
                var url = pictures[FACE_NAMES[i]];
                faces.push(url !== undefined ? url : (otherPictures[FACE_NAMES[i]] || null));
            }
        } else {
            faces.push(pictures.cylinder || otherPictures.cylinder || null);
        }

        var property = member(entry, "PanoPoperty");
        var init = viewPart(property, "Lxinit");
        var low = viewPart(property, "Lxmin");
        var high = viewPart(property, "Lxmax");
        var flat = mode === "flat";
        return {
            mode: mode,
            // The small pictures are half the size of the large ones, which
            // a flat view's pixel coordinates refer to.
            pictureScale: sizeKey === "Lxmoblie" && pictures.cylinder !== undefined ? 0.5 : 1,
            faces: faces,
            preview: tourUrl(member(attributes(member(entry, "Lxpreview")), "Lxpath")),
            // The height of the picture a flat view's pixels refer to,
            // which the published pictures may be scaled down from.
            pictureHeight: number(member(panoAttributes, "Lxpictureheight"), NaN),
            hfov: number(member(panoAttributes, "Lxhfov"), 360),
            aboveFov: number(member(panoAttributes, "Lxabovefov"), NaN),
            init: init,
            min: {
                pan: isFinite(low.pan) ? low.pan : (flat ? -Infinity : -180),
                tilt: isFinite(low.tilt) ? low.tilt : (flat ? -Infinity : -90),
                fov: isFinite(low.fov) && low.fov > 0 ? low.fov : 1
            },
            max: {
                pan: isFinite(high.pan) ? high.pan : (flat ? Infinity : 180),
                tilt: isFinite(high.tilt) ? high.tilt : (flat ? Infinity : 90),
                fov: isFinite(high.fov) && high.fov > 0 ? high.fov : (flat ? Infinity : 120)
            }
        };
    }

    function defaultSize() {
        var screenSide = Math.min(window.screen.width || 0, window.screen.height || 0);
        return screenSide > 0 && screenSide < 600 ? "mobile" : "pc";
    }

    function isEditable(target) {
        if (!target || !target.tagName)
            return false;
        var tag = target.tagName.toLowerCase();
        return tag === "input" || tag === "textarea" || tag === "select" || target.isContentEditable;
    }

    function PanoView(container, entry, options) {
        this.options = options || {};
        this.container = container;
        this.pano = readPanorama(entry, this.options.size || defaultSize());
        this.listeners = [];
        this.shown = false;
        this.pan = 0;
        this.tilt = 0;
        this.fov = 90;

        this.root = makeElement("div", {
            position: "absolute", left: "0", top: "0", width: "100%", height: "100%",
            overflow: "hidden", cursor: "move", touchAction: "none", userSelect: "none"
        });
        this.root.className = "LxPanoView";
        container.appendChild(this.root);

        if (this.pano.mode === "flat")
            this.buildFlat();
        else
            this.buildScene();
        this.bindInput();

        var init = this.pano.init;
        if (this.pano.mode === "flat")
            this.setView(init.pan, init.tilt, isFinite(init.fov) ? init.fov : Infinity);
        else
            this.setView(isFinite(init.pan) ? init.pan : 0, isFinite(init.tilt) ? init.tilt : 0,
                         isFinite(init.fov) ? init.fov : 90);
    }

    PanoView.prototype.width = function () {
        return this.root.clientWidth || 1;
    };

    PanoView.prototype.height = function () {
        return this.root.clientHeight || 1;
    };

    // The first picture of the panorama is on screen.
    PanoView.prototype.showing = function () {
        if (this.shown)
            return;
        this.shown = true;
        if (typeof this.options.onShown === "function")
            this.options.onShown();
    };

    PanoView.prototype.listen = function (target, type, handler, options) {
        target.addEventListener(type, handler, options);
        this.listeners.push([target, type, handler, options]);
    };

    // The stage for cube and cylinder: a camera at the centre of the scene.
    // Each face or slice is turned to the view on its own, under the scene's
    // perspective, rather than all sharing one 3D context (preserve-3d):
    // Chromium drawing without the graphics processor leaves out whatever of
    // such a context lies below a plane through it once its faces reach
    // behind the camera. Seen from inside, with back faces hidden, no two
    // faces overlap, so they need no sorting in depth.
    PanoView.prototype.buildScene = function () {
        this.scene = makeElement("div", {
            position: "absolute", left: "50%", top: "50%", width: "0", height: "0",
            perspectiveOrigin: "0 0"
        });
        this.placed = [];
        this.root.appendChild(this.scene);
        if (this.pano.mode === "cube")
            this.buildCube();
        else
            this.buildCylinder();
    };

    // Where face k of the cube lies, as a matrix3d of the face's own axes
    // (right, down, towards the camera) and its offset, for an edge of size.
    // Side faces run round the horizon with face 2 ahead, face 3 to the
    // right; the top face's lower edge meets face 0 and its right edge face
    // 1; the bottom face's upper edge meets face 0 and its right edge face 1.
    function faceMatrix(face, size) {
        var h = size / 2;
        var axes;
        if (face < 4) {
            var pan = (face * 90 - 180) * Math.PI / 180;
            var c = Math.cos(pan);
            var s = Math.sin(pan);
            axes = [c, 0, s, 0, 1, 0, -s, 0, c, h * s, 0, -h * c];
        } else if (face === 4) {
            axes = [-1, 0, 0, 0, 0, 1, 0, 1, 0, 0, -h, 0];
        } else {
            axes = [-1, 0, 0, 0, 0, -1, 0, -1, 0, 0, h, 0];
        }
        var m = [axes[0], axes[1], axes[2], 0, axes[3], axes[4], axes[5], 0,
                 axes[6], axes[7], axes[8], 0, axes[9], axes[10], axes[11], 1];
        return "matrix3d(" + m.map(function (v) { return Math.abs(v) < 1e-12 ? 0 : v; }).join(",") + ")";
    }

    PanoView.prototype.buildCube = function () {
        var view = this;
        var size = 1000;   // in CSS pixels; the pictures are scaled to it
        // A pixel of overlap hides the seams between faces.
        var edge = size + 2;
        this.faceElements = [];
        var loaded = 0;
        var previewShown = this.pano.preview !== null;
        for (var face = 0; face < 6; ++face) {
            var holder = makeElement("div", {
                position: "absolute", left: (-edge / 2) + "px", top: (-edge / 2) + "px",
                width: edge + "px", height: edge + "px", overflow: "hidden",
                backfaceVisibility: "hidden"
            });
            holder.className = "LxFace";
            if (previewShown) {
                var preview = makeImage(null, {
                    position: "absolute", left: (-face * edge) + "px", top: "0",
                    width: (6 * edge) + "px", height: edge + "px"
                });
                this.listen(preview, "load", function () {
                    view.showing();
                });
                preview.src = this.pano.preview;
                holder.appendChild(preview);
            }
            var picture = makeImage(null, {
                position: "absolute", left: "0", top: "0", width: edge + "px", height: edge + "px",
                visibility: previewShown ? "hidden" : "visible"
            });
            this.listen(picture, "load", function () {
                if (++loaded === 6)
                    view.showFaces();
            });
            holder.appendChild(picture);
            if (this.pano.faces[face] !== null)
                picture.src = this.pano.faces[face];
            this.faceElements.push(picture);
            this.place(holder, faceMatrix(face, size));
        }
    };

    // All six faces have loaded: the preview goes.
    PanoView.prototype.showFaces = function () {
        for (var i = 0; i < this.faceElements.length; ++i) {
            var picture = this.faceElements[i];
            picture.style.visibility = "visible";
            var holder = picture.parentNode;
            while (holder.firstChild !== picture)
                holder.removeChild(holder.firstChild);
        }
        this.root.setAttribute("data-loaded", "true");
        this.showing();
    };

    PanoView.prototype.buildCylinder = function () {
        var view = this;
        var url = this.pano.faces[0];
        var probe = makeImage(null, {});
        this.listen(probe, "load", function () {
            view.layOutCylinder(url, probe.naturalWidth, probe.naturalHeight);
        });
        if (url !== null)
            probe.src = url;
        else if (this.pano.preview !== null)
            probe.src = this.pano.preview;
    };

    // A ring of slices from the picture's left edge at pan -180, its horizon
    // at eye level.
    PanoView.prototype.layOutCylinder = function (url, width, height) {
        var hfov = clamp(this.pano.hfov, 1, 360);
        var field = hfov * Math.PI / 180;
        var radius = width / field;
        var above = this.pano.aboveFov;
        // The horizon lies radius x tan(aboveFov) above the lower edge, as on
        // the stage; without a value, at the middle.
        var horizon = isFinite(above) ? height - radius * Math.tan(clamp(above, -89, 89) * Math.PI / 180)
                                      : height / 2;
        this.cylinder = {top: Math.atan2(horizon, radius), bottom: Math.atan2(height - horizon, radius),
                         hfov: hfov};
        // Drawn at a radius of 1000 CSS pixels whatever the picture's size:
        // a small ring close round the camera is drawn badly.
        var k = 1000 / radius;
        var slices = Math.max(1, Math.round(CYLINDER_SLICES * hfov / 360));
        var sliceAngle = field / slices;
        var sliceWidth = 2 * 1000 * Math.tan(sliceAngle / 2);
        var step = width * k / slices;
        for (var i = 0; i < slices; ++i) {
            var pan = (i + 0.5) / slices * field - Math.PI;
            var c = Math.cos(pan);
            var s = Math.sin(pan);
            var m = [c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 1000 * s, 0, -1000 * c, 1];
            // A pixel of overlap on either side hides the seams.
            var slice = makeElement("div", {
                position: "absolute", left: (-sliceWidth / 2 - 1) + "px", top: (-horizon * k) + "px",
                width: (sliceWidth + 2) + "px", height: (height * k) + "px", overflow: "hidden",
                backfaceVisibility: "hidden", transformOrigin: (sliceWidth / 2 + 1) + "px " + (horizon * k) + "px"
            });
            slice.appendChild(makeImage(url, {
                position: "absolute", top: "0", height: (height * k) + "px",
                left: (1 + (sliceWidth - step) / 2 - i * step) + "px", width: (width * k) + "px"
            }));
            this.place(slice, "matrix3d(" + m.join(",") + ")");
        }
        this.root.setAttribute("data-loaded", "true");
        this.setView(this.pan, this.tilt, this.fov);
        this.showing();
    };

    PanoView.prototype.buildFlat = function () {
        var view = this;
        this.flatImage = makeImage(null, {
            position: "absolute", left: "0", top: "0", transformOrigin: "0 0"
        });
        this.listen(this.flatImage, "load", function () {
            var k = view.pano.pictureHeight > 0 ? view.flatImage.naturalHeight / view.pano.pictureHeight
                                                 : view.pano.pictureScale;
            view.flatSize = {width: view.flatImage.naturalWidth / k, height: view.flatImage.naturalHeight / k, scale: k};
            view.root.setAttribute("data-loaded", "true");
            // The view asked for so far (the initial one, or one set since),
            // what it leaves open taken from the picture.
            view.setView(isFinite(view.pan) ? view.pan : view.flatSize.width / 2,
                         isFinite(view.tilt) ? view.tilt : view.flatSize.height / 2,
                         isFinite(view.fov) ? view.fov : view.flatSize.width);
            view.showing();
        });
        this.root.appendChild(this.flatImage);
        if (this.pano.faces[0] !== null)
            this.flatImage.src = this.pano.faces[0];
    };

    PanoView.prototype.getView = function () {
        return {pan: this.pan, tilt: this.tilt, fov: this.fov};
    };

    PanoView.prototype.isFlat = function () {
        return this.pano.mode === "flat";
    };

    PanoView.prototype.project = function (pan, tilt) {
        if (!isFinite(pan) || !isFinite(tilt))
            return null;
        if (this.pano.mode === "flat") {
            if (!this.flatSize)
                return null;
            var scale = this.width() / this.fov;
            return {x: this.width() / 2 + (pan - this.pan) * scale, y: this.height() / 2 + (tilt - this.tilt) * scale};
        }
        var rad = Math.PI / 180;
        var p = (pan - this.pan) * rad;
        var t = tilt * rad;
        var T = this.tilt * rad;
        // The direction in the camera's axes: right, down, ahead.
        var x = Math.cos(t) * Math.sin(p);
        var y0 = Math.sin(t);
        var z0 = Math.cos(t) * Math.cos(p);
        var y = y0 * Math.cos(T) - z0 * Math.sin(T);
        var z = y0 * Math.sin(T) + z0 * Math.cos(T);
        if (z <= 1e-6)
            return null;
        var focal = (this.width() / 2) / Math.tan(this.fov * rad / 2);
        return {x: this.width() / 2 + focal * x / z, y: this.height() / 2 + focal * y / z};
    };

    PanoView.prototype.setView = function (pan, tilt, fov) {
        var low = this.pano.min;
        var high = this.pano.max;
        if (this.pano.mode === "flat") {
            this.setFlatView(pan, tilt, fov);
        } else {
            fov = clamp(fov, Math.max(1, low.fov), Math.min(LARGEST_FIELD, Math.max(low.fov, high.fov)));
            if (high.pan - low.pan >= 360)
                pan = wrapDegrees(pan);
            else
                pan = clamp(pan, low.pan, Math.max(low.pan, high.pan));
            tilt = clamp(tilt, Math.max(-90, low.tilt), Math.min(90, Math.max(low.tilt, high.tilt)));
            if (this.cylinder)
                tilt = this.heldInsideCylinder(tilt, fov);
            this.pan = pan;
            this.tilt = tilt;
            this.fov = fov;
            this.applyScene();
        }
        if (typeof this.options.onChange === "function")
            this.options.onChange(this.getView());
    };

    // A cylinder has no poles: the view stays between its edges.
    PanoView.prototype.heldInsideCylinder = function (tilt, fov) {
        var focal = (this.width() / 2) / Math.tan(fov * Math.PI / 360);
        var half = Math.atan2(this.height() / 2, focal) * 180 / Math.PI;
        var top = this.cylinder.top * 180 / Math.PI - half;
        var bottom = this.cylinder.bottom * 180 / Math.PI - half;
        if (top + bottom < 0)
            return (bottom - top) / 2;
        return clamp(tilt, -top, bottom);
    };

    PanoView.prototype.applyScene = function () {
        var focal = (this.width() / 2) / Math.tan(this.fov * Math.PI / 360);
        this.scene.style.perspective = focal + "px";
        // The camera sits at the scene's centre, turned to the view.
        var camera = "translateZ(" + focal + "px) rotateX(" + (-this.tilt) + "deg) rotateY(" + this.pan + "deg) ";
        for (var i = 0; i < this.placed.length; ++i)
            this.placed[i].element.style.transform = camera + this.placed[i].transform;
    };

    // Adds element to the scene where transform puts it, about the scene's centre.
    PanoView.prototype.place = function (element, transform) {
        element.style.transform = transform;
        this.placed.push({element: element, transform: transform});
        this.scene.appendChild(element);
    };

    PanoView.prototype.setFlatView = function (pan, tilt, fov) {
        var low = this.pano.min;
        var high = this.pano.max;
        var size = this.flatSize;
        if (size) {
            fov = Math.min(fov, size.width);
            pan = clamp(pan, Math.max(low.pan, 0), Math.min(high.pan, size.width));
            tilt = clamp(tilt, Math.max(low.tilt, 0), Math.min(high.tilt, size.height));
        }
        fov = clamp(fov, Math.max(1, low.fov), Math.max(low.fov, high.fov));
        this.pan = pan;
        this.tilt = tilt;
        this.fov = fov;
        if (!size)
            return;
        var scale = this.width() / fov;
        var left = this.width() / 2 - pan * scale;
        var top = this.height() / 2 - tilt * scale;
        this.flatImage.style.transform = "translate(" + left + "px," + top + "px) scale(" +
            scale / size.scale + ")";
    };

    // Degrees (or flat pixels) per screen pixel of drag.
    PanoView.prototype.dragScale = function () {
        return this.fov / this.width();
    };

    PanoView.prototype.keyStep = function () {
        return this.pano.mode === "flat" ? this.fov / 20 : KEY_STEP;
    };

    PanoView.prototype.bindInput = function () {
        var view = this;
        var drag = null;
        this.listen(this.root, "pointerdown", function (event) {
            if (event.button !== 0)
                return;
            drag = {id: event.pointerId, x: event.clientX, y: event.clientY,
                    pan: view.pan, tilt: view.tilt};
            if (view.root.setPointerCapture)
                view.root.setPointerCapture(event.pointerId);
            event.preventDefault();
        });
        this.listen(this.root, "pointermove", function (event) {
            if (!drag || event.pointerId !== drag.id)
                return;
            // The picture follows the pointer.
            var scale = view.dragScale();
            view.setView(drag.pan - (event.clientX - drag.x) * scale,
                         drag.tilt - (event.clientY - drag.y) * scale, view.fov);
        });
        var endDrag = function (event) {
            if (drag && event.pointerId === drag.id)
                drag = null;
        };
        this.listen(this.root, "pointerup", endDrag);
        this.listen(this.root, "pointercancel", endDrag);
        // The field of view is the width's: a new size needs a new perspective.
        this.listen(window, "resize", function () {
            view.setView(view.pan, view.tilt, view.fov);
        });
        this.listen(this.root, "wheel", function (event) {
            event.preventDefault();
            if (event.deltaY === 0)
                return;
            var factor = Math.pow(WHEEL_FACTOR, event.deltaY / 100);
            view.setView(view.pan, view.tilt, view.fov * factor);
        }, {passive: false});
        if (this.options.keyboard === false)
            return;
        this.listen(document, "keydown", function (event) {
            if (event.defaultPrevented || isEditable(event.target))
                return;
            var step = view.keyStep();
            var pan = view.pan;
            var tilt = view.tilt;
            switch (event.key) {
            case "ArrowLeft": pan -= step; break;
            case "ArrowRight": pan += step; break;
            case "ArrowUp": tilt -= step; break;
            case "ArrowDown": tilt += step; break;
            default: return;
            }
            event.preventDefault();
            view.setView(pan, tilt, view.fov);
        });
    };

    PanoView.prototype.destroy = function () {
        for (var i = 0; i < this.listeners.length; ++i) {
            var l = this.listeners[i];
            l[0].removeEventListener(l[1], l[2], l[3]);
        }
        this.listeners = [];
        if (this.root.parentNode)
            this.root.parentNode.removeChild(this.root);
    };

    return {
        create: function (container, panoramaEntry, options) {
            return new PanoView(container, panoramaEntry, options);
        },
        tourUrl: tourUrl,
        faceNames: FACE_NAMES.slice()
    };
})();
