/*
 * The player's start: UsrBsrIni() reads the configuration that js/config.js
 * set (Lxconfig, checked by LxConfig in js/json.js), lays out the tour area
 * in the stage's colour with the loading picture, loads the player's further
 * scripts and starts the views they add. A configuration that is missing or
 * damaged shows a short message instead.
 *
 * The tour's first panorama shows in the panorama view (js/panoview.js),
 * in the large or the small pictures by the screen's size; the loading
 * picture goes once the panorama's preview or pictures show. A tour
 * without panoramas hides it at once and says so in the tour area.
 * LxPlayer.showPanorama(index, view) shows another panorama of the tour.
 *
 * A further script adds its view with LxPlayer.addView(function (frame) {
 * ... }); frame gives the tour (frame.tour), the tour area (frame.area),
 * frame.hideLoading() and the panorama shown (frame.panorama, its index
 * frame.panoramaIndex, its view frame.view); the views start after the
 * first panorama. LxPlayer.watch(function (what) { ... }) is told of every
 * new panorama ("panorama") and every turn of the view ("view").
 */
var LxPlayer = (function () {
    'use strict';

    // The player's further scripts, in the order they load, from js/.
    var scripts = ['panoview.js', 'actionparam.js', 'skin.js'];

    var views = [];
    var watchers = [];
    var player = {
        // "starting", then "ready" or "failed".
        state: 'starting',
        problem: '',
        frame: null,
        scripts: scripts,
        small: false,
        addView: function (start) {
            if (typeof start === 'function')
                views.push(start);
        },
        watch: function (watcher) {
            if (typeof watcher === 'function')
                watchers.push(watcher);
        }
    };

    function tell(what) {
        for (var i = 0; i < watchers.length; ++i) {
            try {
                watchers[i](what);
            } catch (error) {
                if (window.console)
                    window.console.warn('A view of the tour failed: ' + error);
            }
        }
    }

    function styleSheet(name) {
        var link = document.createElement('link');
        link.rel = 'stylesheet';
        link.href = 'css/' + name;
        document.head.appendChild(link);
    }

    function fillWindow() {
        var root = document.documentElement;
        root.style.height = '100%';
        document.body.style.height = '100%';
        document.body.style.margin = '0';
    }

    function showMessage(detail) {
        player.state = 'failed';
        player.problem = detail;
        fillWindow();
        var box = document.createElement('div');
        box.id = 'LxMessage';
        box.className = 'lx-message';
        var title = document.createElement('strong');
        title.textContent = 'This tour cannot be shown: its configuration is damaged.';
        var reason = document.createElement('div');
        reason.className = 'lx-message-detail';
        reason.textContent = detail;
        box.appendChild(title);
        box.appendChild(reason);
        document.body.appendChild(box);
    }

    function layOut(tour) {
        fillWindow();
        document.body.style.backgroundColor = tour.pageColour;
        var area = document.createElement('div');
        area.id = 'LxTour';
        area.className = 'lx-tour';
        area.style.position = 'relative';
        area.style.overflow = 'hidden';
        area.style.width = tour.width.fillsWindow ? '100%' : tour.width.pixels + 'px';
        area.style.height = tour.height.fillsWindow ? '100%' : tour.height.pixels + 'px';
        area.style.backgroundColor = tour.stageColour;

        var loading = document.createElement('img');
        loading.id = 'LxLoading';
        loading.className = 'lx-loading';
        loading.alt = '';
        loading.src = tour.loadingPicture;
        area.appendChild(loading);
        document.body.appendChild(area);

        return {
            tour: tour,
            area: area,
            panorama: null,
            panoramaIndex: -1,
            view: null,
            hideLoading: function () {
                loading.style.display = 'none';
            }
        };
    }

    // Shows panorama index of the tour in place of the one shown; view
    // ({pan, tilt, fov}, each optional) replaces its initial view. False for
    // an index the tour does not have.
    function showPanorama(index, view) {
        var frame = player.frame;
        if (!frame || typeof LxPanoView === 'undefined' || typeof index !== 'number'
            || index < 0 || index >= frame.tour.panoramas.length || Math.floor(index) !== index)
            return false;
        if (frame.view)
            frame.view.destroy();
        var panorama = frame.tour.panoramas[index];
        frame.panorama = panorama;
        frame.panoramaIndex = index;
        frame.view = null;
        var created = LxPanoView.create(frame.area, panorama.entry, {
            size: player.small ? 'mobile' : 'pc',
            onShown: frame.hideLoading,
            onChange: function () {
                if (frame.view === created)
                    tell('view');
            }
        });
        frame.view = created;
        if (view && typeof view === 'object') {
            var now = frame.view.getView();
            var number = function (value, fallback) {
                return typeof value === 'number' && isFinite(value) ? value : fallback;
            };
            frame.view.setView(number(view.pan, now.pan), number(view.tilt, now.tilt),
                               number(view.fov, now.fov));
        }
        tell('panorama');
        return true;
    }
    player.showPanorama = showPanorama;

    // Nothing to load: the loading picture would stay for ever.
    function showNoPanorama(frame) {
        frame.hideLoading();
        var notice = document.createElement('div');
        notice.id = 'LxNoPanorama';
        notice.className = 'lx-notice';
        notice.textContent = 'This tour has no panoramas to show.';
        notice.style.position = 'absolute';
        notice.style.left = '0';
        notice.style.right = '0';
        notice.style.top = '50%';
        notice.style.textAlign = 'center';
        notice.style.font = '16px sans-serif';
        notice.style.color = '#ffffff';
        notice.style.textShadow = '0 0 3px #000000';
        frame.area.appendChild(notice);
    }

    function startViews(frame) {
        if (frame.tour.panoramas.length === 0)
            showNoPanorama(frame);
        try {
            showPanorama(0);
        } catch (error) {
            if (window.console)
                window.console.warn('The panorama did not show: ' + error);
        }
        for (var i = 0; i < views.length; ++i) {
            try {
                views[i](frame);
            } catch (error) {
                if (window.console)
                    window.console.warn('A view of the tour did not start: ' + error);
            }
        }
        player.state = 'ready';
    }

    // Loads the scripts one after the other, then calls done.
    function loadScripts(index, done) {
        if (index >= scripts.length) {
            done();
            return;
        }
        var script = document.createElement('script');
        script.src = 'js/' + scripts[index];
        script.onload = function () { loadScripts(index + 1, done); };
        script.onerror = function () {
            showMessage('The player\'s file js/' + scripts[index] + ' is missing.');
        };
        document.head.appendChild(script);
    }

    player.start = function () {
        var small = Math.min(window.screen.width, window.screen.height) < 600;
        player.small = small;
        styleSheet(small ? 'iphone.css' : 'ipad.css');
        var config = typeof Lxconfig === 'undefined' ? undefined : Lxconfig;
        if (config === undefined) {
            showMessage('js/config.js is missing or does not set Lxconfig.');
            return;
        }
        var result = LxConfig.read(config);
        if (result.error) {
            showMessage(result.error + '.');
            return;
        }
        var frame = layOut(result.tour);
        player.frame = frame;
        loadScripts(0, function () { startViews(frame); });
    };

    return player;
}());

function UsrBsrIni() {
    LxPlayer.start();
}
