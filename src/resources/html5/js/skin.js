/*
 * The tour's skin over the panorama: the hotspots of the panorama shown, at
 * their yaw and pitch, turning with the view; the buttons, images and
 * thumbnail strips of the stage, placed from one of the tour area's nine
 * anchor points; the pop-up windows, which hold the buttons, images and
 * strips their content lists name and are opened, closed and toggled by
 * click actions; and, when the configuration asks for it ("ToolBar"), the
 * player's own bar that turns and zooms the view and switches full screen.
 *
 * Click actions: "changeScene" shows the panorama its parameter names (by
 * its name, else its file's name) at the parameter's view; "displayFunc",
 * "hideAminateFunc" and "ShowAndHidePopWindow" open, close and toggle the
 * window their entry names. An unknown scene or window does nothing.
 *
 * Configuration text is only ever shown as text or used as a picture
 * address inside the tour (LxConfig.pictureUrl); numbers are read as
 * numbers; the action parameter is read by LxActionParam. Every table
 * looked up by a name from the configuration is made without a prototype,
 * so that a window called "__proto__" or "constructor" is a window like any
 * other.
 */
(function () {
    'use strict';

    var TURN_STEP = 10;      // degrees per press of the bar's arrows
    var ZOOM_FACTOR = 1.2;   // field change per press of the bar's zoom buttons

    var member = LxConfig.member;
    var text = LxConfig.text;
    var number = LxConfig.number;
    var list = LxConfig.list;
    var colour = LxConfig.colour;

    // A table keyed by names from the configuration: no inherited members.
    function table(members) {
        var made = Object.create(null);
        for (var key in members)
            made[key] = members[key];
        return made;
    }

    function has(object, key) {
        return Object.prototype.hasOwnProperty.call(object, key);
    }

    function element(tag, className) {
        var made = document.createElement(tag);
        if (className)
            made.className = className;
        return made;
    }

    function picture(path, className) {
        var image = element('img', className);
        image.alt = '';
        image.draggable = false;
        var url = LxConfig.pictureUrl(text(path));
        if (url !== null)
            image.src = url;
        return image;
    }

    // Sets the element's style properties; returns the element.
    function styled(target, properties) {
        for (var key in properties)
            target.style[key] = properties[key];
        return target;
    }

    // The look of the window's close button and of the bar's buttons.
    function controlStyle(control) {
        return styled(control, {
            minWidth: '24px', height: '24px', padding: '0 4px', font: '14px/22px sans-serif', color: '#ffffff',
            background: 'rgba(0, 0, 0, 0.5)', border: '1px solid rgba(255, 255, 255, 0.6)', cursor: 'pointer'
        });
    }

    // A colour "#rrggbb", or "#rrggbbaa" with its opacity; null otherwise.
    function colourWithAlpha(value) {
        return typeof value === 'string' && /^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$/.test(value) ? value : null;
    }

    function pixels(value) {
        return value + 'px';
    }

    // Places a box at (left, top) from one of the nine anchor points of its
    // container (relative position 1 top-left ... 9 bottom-right).
    function place(box, relative, left, top, width, height) {
        var anchor = Math.round(number(relative, 1)) - 1;
        if (!(anchor >= 0 && anchor <= 8))
            anchor = 0;
        styled(box, {
            position: 'absolute', left: (anchor % 3) * 50 + '%', top: Math.floor(anchor / 3) * 50 + '%',
            marginLeft: pixels(left), marginTop: pixels(top)
        });
        if (width !== undefined) {
            box.style.width = pixels(Math.max(0, width));
            box.style.height = pixels(Math.max(0, height));
        }
    }

    function zIndex(entry, fallback) {
        var value = Math.round(number(member(entry, 'zindex'), fallback));
        return String(Math.min(Math.max(value, 0), 1000));
    }

    function Skin(player, frame) {
        this.player = player;
        this.frame = frame;
        this.layer = element('div', 'lx-skin');
        this.layer.id = 'LxSkin';
        styled(this.layer, {position: 'absolute', left: '0', top: '0', width: '100%', height: '100%', zIndex: '10',
                            pointerEvents: 'none'});
        this.hotspotLayer = element('div', 'lx-hotspots');
        styled(this.hotspotLayer, {position: 'absolute', left: '0', top: '0', width: '100%', height: '100%'});
        this.layer.appendChild(this.hotspotLayer);
        frame.area.appendChild(this.layer);

        this.hotspots = [];
        this.windows = table({});
        var lx = frame.tour.config;
        this.entries = table({
            button: list(member(member(lx, 'buttons'), 'button')),
            image: list(member(member(lx, 'imgs'), 'img')),
            thumbnail: list(member(member(lx, 'thumbnailsNode'), 'thumbnailchild'))
        });
        this.buildStage();
        this.gatherWindows();
        if (text(member(member(member(lx, 'SystemInfo'), 'attributes'), 'ToolBar')) === 'true')
            this.buildToolBar();

        var skin = this;
        player.watch(function (what) {
            if (what === 'panorama')
                skin.buildHotspots();
            else
                skin.placeHotspots();
        });
        window.addEventListener('resize', function () { skin.placeHotspots(); });
        this.buildHotspots();
    }

    // Something the visitor can click: pointer events reach it, and a press
    // on it does not start a drag of the panorama under it.
    Skin.prototype.clickable = function (box, clicks) {
        var skin = this;
        box.style.pointerEvents = 'auto';
        box.addEventListener('pointerdown', function (event) { event.stopPropagation(); });
        box.addEventListener('click', function (event) {
            event.stopPropagation();
            skin.run(clicks);
        });
    };

    function clicksOf(entry) {
        return list(member(member(entry, 'actions'), 'click'));
    }

    // --- hotspots -----------------------------------------------------------

    Skin.prototype.buildHotspots = function () {
        while (this.hotspotLayer.firstChild)
            this.hotspotLayer.removeChild(this.hotspotLayer.firstChild);
        this.hotspots = [];
        var panorama = this.frame.panorama;
        if (!panorama)
            return;
        var view = this.frame.view;
        var flat = Boolean(view && view.isFlat && view.isFlat());
        var entries = list(member(member(panorama.entry, 'hotspots'), 'hotspot'));
        for (var i = 0; i < entries.length; ++i) {
            var attributes = member(entries[i], 'attributes');
            var box = picture(member(attributes, 'common'), 'lx-hotspot');
            var hover = LxConfig.pictureUrl(text(member(attributes, 'hover')));
            this.hoverPicture(box, hover);
            box.setAttribute('data-id', text(member(attributes, 'id')));
            styled(box, {
                position: 'absolute', width: pixels(Math.max(0, number(member(attributes, 'width'), 0))),
                height: pixels(Math.max(0, number(member(attributes, 'height'), 0)))
            });
            this.clickable(box, clicksOf(entries[i]));
            this.hotspotLayer.appendChild(box);
            // Stored as the stage keeps them: the yaw from the picture's
            // left edge, the pitch above the horizon; on a flat picture,
            // the picture pixel.
            var pan = number(member(attributes, 'pan'), NaN);
            var tilt = number(member(attributes, 'tilt'), NaN);
            this.hotspots.push({
                box: box,
                pan: flat ? pan : pan - 180,
                tilt: flat ? tilt : -tilt,
                width: number(member(attributes, 'width'), 0),
                height: number(member(attributes, 'height'), 0)
            });
        }
        this.placeHotspots();
    };

    Skin.prototype.hoverPicture = function (image, hover) {
        if (hover === null || hover === image.getAttribute('src'))
            return;
        var normal = image.getAttribute('src');
        image.addEventListener('mouseenter', function () { image.src = hover; });
        image.addEventListener('mouseleave', function () {
            if (normal !== null)
                image.src = normal;
        });
    };

    // Each hotspot's centre where its direction lies in the view.
    Skin.prototype.placeHotspots = function () {
        var view = this.frame.view;
        for (var i = 0; i < this.hotspots.length; ++i) {
            var hotspot = this.hotspots[i];
            var at = view && view.project ? view.project(hotspot.pan, hotspot.tilt) : null;
            if (at === null) {
                hotspot.box.style.display = 'none';
                continue;
            }
            styled(hotspot.box, {
                display: 'block', left: pixels(at.x - hotspot.width / 2),
                top: pixels(at.y - hotspot.height / 2)
            });
        }
    };

    // --- buttons, images and strips -----------------------------------------

    Skin.prototype.makeButton = function (entry, placed) {
        var box = picture(member(entry, 'common'), 'lx-button');
        this.hoverPicture(box, LxConfig.pictureUrl(text(member(entry, 'hover'))));
        box.setAttribute('data-id', text(member(entry, 'id')));
        placed(box, number(member(entry, 'width'), 0), number(member(entry, 'height'), 0));
        box.style.opacity = String(Math.min(Math.max(number(member(entry, 'opacity'), 100), 0), 100) / 100);
        box.style.zIndex = zIndex(entry, 4);
        if (text(member(entry, 'istoggle')) === 'true') {
            box.setAttribute('data-toggled', 'false');
            box.addEventListener('click', function () {
                box.setAttribute('data-toggled', box.getAttribute('data-toggled') === 'true' ? 'false' : 'true');
            });
        }
        this.clickable(box, clicksOf(entry));
        return box;
    };

    Skin.prototype.makeImage = function (entry, placed) {
        var box = picture(member(entry, 'url'), 'lx-image');
        box.setAttribute('data-id', text(member(entry, 'id')));
        if (text(member(entry, 'sizemode')) === 'Actual Size')
            placed(box);
        else
            placed(box, number(member(entry, 'width'), 0), number(member(entry, 'height'), 0));
        box.style.opacity = String(Math.min(Math.max(number(member(entry, 'opacity'), 100), 0), 100) / 100);
        box.style.zIndex = zIndex(entry, 3);
        this.clickable(box, clicksOf(entry));
        return box;
    };

    // A strip of scene pictures between two arrows that scroll it.
    Skin.prototype.makeStrip = function (entry, placed) {
        var attributes = member(entry, 'attributes');
        var container = member(entry, 'container');
        var horizontal = text(member(attributes, 'ishorizontal')) !== 'false';
        var width = number(member(container, 'width'), 0);
        var height = number(member(container, 'height'), 0);
        var border = Math.max(0, number(member(container, 'borderspace'), 0));
        var space = Math.max(0, number(member(container, 'cellspace'), 0));

        var box = element('div', 'lx-strip');
        box.setAttribute('data-id', text(member(attributes, 'id')));
        placed(box, width, height);
        styled(box, {zIndex: zIndex(attributes, 0), overflow: 'hidden', pointerEvents: 'auto'});
        box.addEventListener('pointerdown', function (event) { event.stopPropagation(); });

        var cells = element('div', 'lx-strip-cells');
        styled(cells, {
            position: 'absolute', overflow: 'hidden', left: pixels(horizontal ? border : 0),
            right: pixels(horizontal ? border : 0), top: pixels(horizontal ? 0 : border),
            bottom: pixels(horizontal ? 0 : border)
        });
        var row = element('div');
        styled(row, {position: 'absolute', left: '0', top: '0', whiteSpace: 'nowrap'});
        cells.appendChild(row);
        box.appendChild(cells);

        var cells = list(member(member(entry, 'contents'), 'content'));
        var step = 0;
        for (var i = 0; i < cells.length; ++i) {
            var cell = this.makeCell(cells[i], horizontal);
            styled(cell.box, {
                position: 'absolute', left: pixels(horizontal ? i * (cell.width + space) : cell.left),
                top: pixels(horizontal ? cell.top : i * (cell.height + space))
            });
            step = horizontal ? cell.width + space : cell.height + space;
            row.appendChild(cell.box);
        }
        var total = cells.length * step - space;
        var shown = Math.max(0, (horizontal ? width : height) - 2 * border);
        var offset = 0;
        var scroll = function (direction) {
            offset = Math.min(Math.max(offset + direction * step, 0), Math.max(0, total - shown));
            row.style[horizontal ? 'left' : 'top'] = pixels(-offset);
        };
        var arrows = [['leftNavigator', -1], ['rightNavigator', 1]];
        for (var a = 0; a < arrows.length; ++a) {
            var navigator = member(entry, arrows[a][0]);
            var arrow = picture(member(navigator, 'url1'), 'lx-strip-arrow');
            var direction = arrows[a][1];
            var arrowWidth = Math.min(border, number(member(navigator, 'width'), border));
            arrow.style.position = 'absolute';
            arrow.style.cursor = 'pointer';
            if (horizontal) {
                styled(arrow, {
                    width: pixels(arrowWidth),
                    height: pixels(Math.min(height, number(member(navigator, 'height'), height))), top: '0'
                });
                arrow.style[direction < 0 ? 'left' : 'right'] = '0';
            } else {
                styled(arrow, {height: pixels(arrowWidth), width: pixels(width), left: '0'});
                arrow.style[direction < 0 ? 'top' : 'bottom'] = '0';
            }
            arrow.setAttribute('data-direction', direction < 0 ? 'back' : 'on');
            arrow.addEventListener('click', (function (d) {
                return function (event) {
                    event.stopPropagation();
                    scroll(d);
                };
            }(direction)));
            box.appendChild(arrow);
        }
        return box;
    };

    // One cell of a strip: the scene's picture on the cell's colour, its
    // name over the picture's lower edge on the name's own colour; a click
    // shows the scene. A cell stands "margintop" below the top of a row of
    // cells, "marginleft" right of the left edge of a column.
    Skin.prototype.makeCell = function (cell, horizontal) {
        var skin = this;
        var attributes = member(cell, 'attributes');
        var caption = member(cell, 'text');
        var width = Math.max(0, number(member(attributes, 'width'), 0));
        var height = Math.max(0, number(member(attributes, 'height'), 0));
        var box = element('div', 'lx-strip-cell');
        styled(box, {width: pixels(width), height: pixels(height), cursor: 'pointer'});
        var normal = colour(member(attributes, 'common'));
        var hover = colour(member(attributes, 'hover'));
        if (normal !== null)
            box.style.backgroundColor = normal;
        box.addEventListener('mouseenter', function () {
            if (hover !== null)
                box.style.backgroundColor = hover;
        });
        box.addEventListener('mouseleave', function () {
            box.style.backgroundColor = normal !== null ? normal : '';
        });
        var image = picture(member(attributes, 'url'), 'lx-strip-picture');
        styled(image, {
            position: 'absolute', left: '0', top: '0',
            width: pixels(Math.max(0, number(member(attributes, 'imgwidth'), width))),
            height: pixels(Math.max(0, number(member(attributes, 'imgheight'), height)))
        });
        box.appendChild(image);

        var name = element('div', 'lx-strip-name');
        name.textContent = text(member(caption, 'content'));
        styled(name, {
            position: 'absolute', left: '0', right: '0', bottom: '0', textAlign: 'center',
            whiteSpace: 'nowrap', overflow: 'hidden'
        });
        var nameColour = colour(member(caption, 'color'));
        if (nameColour !== null)
            name.style.color = nameColour;
        var nameBackground = colourWithAlpha(member(attributes, 'bgcolor'));
        if (nameBackground !== null)
            name.style.backgroundColor = nameBackground;
        var size = number(member(caption, 'fontsize'), 0);
        if (size > 0)
            name.style.fontSize = size + 'pt';
        var family = text(member(caption, 'fontfamily'));
        if (/^[A-Za-z0-9 _-]{1,64}$/.test(family))
            name.style.fontFamily = family;
        name.style.fontWeight = text(member(caption, 'isbold')) === 'true' ? 'bold' : 'normal';
        name.style.fontStyle = text(member(caption, 'isitalic')) === 'true' ? 'italic' : 'normal';
        box.appendChild(name);

        var scene = text(member(attributes, 'sceneid'));
        box.addEventListener('click', function (event) {
            event.stopPropagation();
            skin.showScene(scene, null);
        });
        return {
            box: box,
            width: width,
            height: height,
            top: horizontal ? Math.max(0, number(member(attributes, 'margintop'), 0)) : 0,
            left: horizontal ? 0 : Math.max(0, number(member(attributes, 'marginleft'), 0))
        };
    };

    // The stage's own buttons, images and strips ("mainwindow"), each from
    // the anchor point its relative position names.
    Skin.prototype.buildStage = function () {
        var kinds = [['button', this.makeButton, function (e) { return e; }],
                     ['image', this.makeImage, function (e) { return e; }],
                     ['thumbnail', this.makeStrip, function (e) { return member(e, 'attributes'); }]];
        for (var k = 0; k < kinds.length; ++k) {
            var entries = this.entries[kinds[k][0]];
            for (var i = 0; i < entries.length; ++i) {
                var head = kinds[k][2](entries[i]);
                if (text(member(head, 'type')) !== 'mainwindow')
                    continue;
                var geometry = kinds[k][0] === 'thumbnail' ? member(entries[i], 'container') : entries[i];
                var relative = member(head, 'relativeposition');
                var left = number(member(geometry, 'left'), 0);
                var top = number(member(geometry, 'top'), 0);
                var box = kinds[k][1].call(this, entries[i], function (b, width, height) {
                    place(b, relative, left, top, width, height);
                });
                this.layer.appendChild(box);
            }
        }
    };

    // --- pop-up windows -----------------------------------------------------

    // Every window that a click action names, by its id; the first entry
    // of an id is the window.
    Skin.prototype.gatherWindows = function () {
        var owners = [];
        var panoramas = this.frame.tour.panoramas;
        for (var p = 0; p < panoramas.length; ++p)
            owners = owners.concat(list(member(member(panoramas[p].entry, 'hotspots'), 'hotspot')));
        owners = owners.concat(this.entries.button, this.entries.image);
        for (var i = 0; i < owners.length; ++i) {
            var clicks = clicksOf(owners[i]);
            for (var c = 0; c < clicks.length; ++c) {
                var entry = list(member(clicks[c], 'widget'))[0];
                var id = text(member(entry, 'id'));
                if (entry && id !== '' && !has(this.windows, id))
                    this.windows[id] = { entry: entry, box: null };
            }
        }
    };

    // The entry of a window's child: the entry of that kind placed in a
    // window with the id and geometry the content list gives.
    Skin.prototype.childEntry = function (content) {
        var kind = text(member(content, 'type'));
        if (!has(this.entries, kind))
            return null;
        var entries = this.entries[kind];
        var same = function (a, b) { return number(a, NaN) === number(b, NaN); };
        for (var i = 0; i < entries.length; ++i) {
            var head = kind === 'thumbnail' ? member(entries[i], 'attributes') : entries[i];
            var geometry = kind === 'thumbnail' ? member(entries[i], 'container') : entries[i];
            var type = text(member(head, 'type')).toLowerCase();
            if (type === 'popwindow' && text(member(head, 'id')) === text(member(content, 'id'))
                && same(member(geometry, 'left'), member(content, 'left'))
                && same(member(geometry, 'top'), member(content, 'top'))
                && same(member(geometry, 'width'), member(content, 'width'))
                && same(member(geometry, 'height'), member(content, 'height')))
                return entries[i];
        }
        return null;
    };

    Skin.prototype.windowBox = function (id) {
        var skin = this;
        var known = this.windows[id];
        if (known.box)
            return known.box;
        var entry = known.entry;
        var properties = member(entry, 'properties');
        var end = function (key) { return number(member(member(properties, key), 'end'), 0); };
        var box = element('div', 'lx-window');
        box.setAttribute('data-id', id);
        place(box, member(entry, 'relativeposition'), end('left'), end('top'), end('width'), end('height'));
        styled(box, {display: 'none', zIndex: '20', overflow: 'hidden', pointerEvents: 'auto',
                     background: 'rgba(255, 255, 255, 0.31)'});
        box.addEventListener('pointerdown', function (event) { event.stopPropagation(); });

        var contents = list(member(member(entry, 'contents'), 'content'));
        var makers = table({ button: this.makeButton, image: this.makeImage, thumbnail: this.makeStrip });
        for (var i = 0; i < contents.length; ++i) {
            var child = this.childEntry(contents[i]);
            if (child === null)
                continue;
            var content = contents[i];
            box.appendChild(makers[text(member(content, 'type'))].call(this, child, function (b, width, height) {
                place(b, 1, number(member(content, 'left'), 0), number(member(content, 'top'), 0), width, height);
            }));
        }
        var close = element('button', 'lx-window-close');
        close.type = 'button';
        close.textContent = 'x';
        close.title = 'Close';
        styled(controlStyle(close), {position: 'absolute', right: '0', top: '0', zIndex: '1000'});
        close.addEventListener('click', function (event) {
            event.stopPropagation();
            skin.showWindow(id, false);
        });
        box.appendChild(close);
        this.layer.appendChild(box);
        known.box = box;
        return box;
    };

    // Opens (true), closes (false) or toggles (null) a window the actions
    // know; another name does nothing.
    Skin.prototype.showWindow = function (id, open) {
        if (!has(this.windows, id))
            return;
        var box = this.windowBox(id);
        if (open === null)
            open = box.style.display === 'none';
        box.style.display = open ? 'block' : 'none';
    };

    // --- actions ------------------------------------------------------------

    // The panorama of that name, else of that file's name; -1 for none.
    Skin.prototype.sceneIndex = function (name) {
        var panoramas = this.frame.tour.panoramas;
        for (var pass = 0; pass < 2; ++pass) {
            for (var i = 0; i < panoramas.length; ++i) {
                if ((pass === 0 ? panoramas[i].name : panoramas[i].id) === name)
                    return i;
            }
        }
        return -1;
    };

    Skin.prototype.showScene = function (name, view) {
        var index = this.sceneIndex(name);
        if (index >= 0)
            this.player.showPanorama(index, view);
    };

    Skin.prototype.run = function (clicks) {
        var windowActions = table({ displayFunc: true, hideAminateFunc: false, ShowAndHidePopWindow: null });
        for (var i = 0; i < clicks.length; ++i) {
            var func = text(member(clicks[i], 'func'));
            if (func === 'changeScene') {
                var param = LxActionParam.parse(member(clicks[i], 'param'));
                if (param === null)
                    continue;
                // The parameter carries the destination's pitch negated.
                var tilt = number(param.tilt, NaN);
                this.showScene(text(param.id), {
                    pan: number(param.pan, NaN), tilt: -tilt, fov: number(param.fov, NaN)
                });
            } else if (has(windowActions, func)) {
                var entry = list(member(clicks[i], 'widget'))[0];
                this.showWindow(text(member(entry, 'id')), windowActions[func]);
            }
        }
    };

    // --- the player's own bar -----------------------------------------------

    Skin.prototype.buildToolBar = function () {
        var frame = this.frame;
        var bar = element('div', 'lx-toolbar');
        bar.id = 'LxToolBar';
        styled(bar, {
            position: 'absolute', left: '50%', bottom: '8px', transform: 'translateX(-50%)', zIndex: '30',
            pointerEvents: 'auto'
        });
        bar.addEventListener('pointerdown', function (event) { event.stopPropagation(); });
        var turn = function (pan, tilt, zoom) {
            var view = frame.view;
            if (!view)
                return;
            var now = view.getView();
            view.setView(now.pan + pan, now.tilt + tilt, now.fov * zoom);
        };
        var controls = [
            ['SceneLeft', '\u25c0', 'Turn left', function () { turn(-TURN_STEP, 0, 1); }],
            ['SceneRight', '\u25b6', 'Turn right', function () { turn(TURN_STEP, 0, 1); }],
            ['SceneUp', '\u25b2', 'Turn up', function () { turn(0, -TURN_STEP, 1); }],
            ['SceneDown', '\u25bc', 'Turn down', function () { turn(0, TURN_STEP, 1); }],
            ['SceneZoomOut', '\u2212', 'Zoom out', function () { turn(0, 0, ZOOM_FACTOR); }],
            ['SceneZoomIn', '+', 'Zoom in', function () { turn(0, 0, 1 / ZOOM_FACTOR); }],
            ['FullScreen', '\u25a1', 'Full screen', function () { toggleFullScreen(frame.area); }]
        ];
        for (var i = 0; i < controls.length; ++i) {
            var button = styled(controlStyle(element('button', 'lx-toolbar-button')), {margin: '0 2px'});
            button.type = 'button';
            button.setAttribute('data-id', controls[i][0]);
            button.textContent = controls[i][1];
            button.title = controls[i][2];
            button.addEventListener('click', controls[i][3]);
            bar.appendChild(button);
        }
        this.layer.appendChild(bar);
    };

    function toggleFullScreen(area) {
        var done;
        try {
            if (document.fullscreenElement)
                done = document.exitFullscreen();
            else if (area.requestFullscreen)
                done = area.requestFullscreen();
        } catch (error) {
            return;
        }
        // A browser that refuses full screen leaves the tour as it is.
        if (done && typeof done.catch === 'function')
            done.catch(function () {});
    }

    if (typeof LxPlayer !== 'undefined') {
        LxPlayer.addView(function (frame) {
            return new Skin(LxPlayer, frame);
        });
    }
}());
