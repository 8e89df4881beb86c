/*
 * Reading the tour's configuration (js/config.js, which sets Lxconfig).
 *
 * LxConfig.read(value) checks that the value has the shape the player relies
 * on and returns { tour: ... } with the parts the player uses, or
 * { error: "..." } naming the first member that is missing or of the wrong
 * type. It never throws on bad input. Text from the configuration is only
 * ever used as text or, through LxConfig.pictureUrl, as a relative address
 * inside the tour: it is never run, parsed as markup or fetched.
 */
var LxConfig = (function () {
    'use strict';

    function isObject(value) {
        return value !== null && typeof value === 'object' && !Array.isArray(value);
    }

    function has(object, key) {
        return Object.prototype.hasOwnProperty.call(object, key);
    }

    // A failed check carries the path of the member that failed.
    function Problem(path, expected) {
        this.message = path + ' should be ' + expected;
    }

    function member(object, key, path) {
        if (!isObject(object) || !has(object, key))
            throw new Problem(path + '.' + key, 'present');
        return object[key];
    }

    function objectAt(object, key, path) {
        var value = member(object, key, path);
        if (!isObject(value))
            throw new Problem(path + '.' + key, 'an object');
        return value;
    }

    function textAt(object, key, path) {
        var value = member(object, key, path);
        if (typeof value !== 'string')
            throw new Problem(path + '.' + key, 'a text');
        return value;
    }

    // An array, or null for an empty list.
    function listAt(object, key, path) {
        var value = member(object, key, path);
        if (value === null)
            return [];
        if (!Array.isArray(value))
            throw new Problem(path + '.' + key, 'a list');
        return value;
    }

    function sizeAt(object, key, path) {
        var value = textAt(object, key, path);
        if (value === '100%')
            return { fillsWindow: true, pixels: 0 };
        if (!/^[0-9]{1,5}$/.test(value) || Number(value) < 1)
            throw new Problem(path + '.' + key, 'a size in pixels or "100%"');
        return { fillsWindow: false, pixels: Number(value) };
    }

    function colourAt(object, key, path) {
        var value = textAt(object, key, path);
        if (!/^#[0-9a-fA-F]{6}$/.test(value))
            throw new Problem(path + '.' + key, 'a colour "#rrggbb"');
        return value;
    }

    function numberAt(object, key, path) {
        var value = textAt(object, key, path);
        var parsed = Number(value);
        if (value === '' || !isFinite(parsed))
            throw new Problem(path + '.' + key, 'a number');
        return parsed;
    }

    // The address of a picture inside the tour: "\" is read as "/", every
    // segment is percent-encoded, and a path that is empty, absolute, names
    // a drive or a scheme, or steps out with ".." is refused (null).
    function pictureUrl(path) {
        if (typeof path !== 'string' || path === '')
            return null;
        var segments = path.replace(/\\/g, '/').split('/');
        var encoded = [];
        for (var i = 0; i < segments.length; ++i) {
            var segment = segments[i];
            if (segment === '' || segment === '.' || segment === '..')
                return null;
            if (i === 0 && segment.indexOf(':') >= 0)
                return null;
            encoded.push(encodeURIComponent(segment));
        }
        return encoded.join('/');
    }

    function pictureAt(object, key, path) {
        var url = pictureUrl(textAt(object, key, path));
        if (url === null)
            throw new Problem(path + '.' + key, 'a picture inside the tour');
        return url;
    }

    function readView(property, key, path) {
        var attributes = objectAt(objectAt(property, key, path), 'attributes', path + '.' + key);
        var at = path + '.' + key + '.attributes';
        return {
            pan: numberAt(attributes, 'Lxpan', at),
            tilt: numberAt(attributes, 'Lxtilt', at),
            fov: numberAt(attributes, 'Lxfov', at)
        };
    }

    function readFaces(images, key, path) {
        var list = listAt(objectAt(images, key, path), 'Lximage', path + '.' + key);
        var faces = [];
        for (var i = 0; i < list.length; ++i) {
            var at = path + '.' + key + '.Lximage[' + i + ']';
            var attributes = objectAt(list[i], 'attributes', at);
            faces.push({
                type: textAt(attributes, 'Lxtype', at + '.attributes'),
                url: pictureAt(attributes, 'Lxpath', at + '.attributes')
            });
        }
        return faces;
    }

    function readPanorama(entry, path) {
        var attributes = objectAt(entry, 'attributes', path);
        var images = objectAt(entry, 'Lximages', path);
        var property = objectAt(entry, 'PanoPoperty', path);
        var preview = objectAt(objectAt(entry, 'Lxpreview', path), 'attributes', path + '.Lxpreview');
        var at = path + '.attributes';
        var panorama = {
            id: textAt(attributes, 'Lxid', at),
            // Older tours carry no name of their own: the file's serves.
            name: has(attributes, 'Lxname') ? textAt(attributes, 'Lxname', at) : textAt(attributes, 'Lxid', at),
            shape: textAt(objectAt(images, 'attributes', path + '.Lximages'), 'Lxtype',
                          path + '.Lximages.attributes'),
            large: readFaces(images, 'Lxpc', path + '.Lximages'),
            small: readFaces(images, 'Lxmoblie', path + '.Lximages'),
            initial: readView(property, 'Lxinit', path + '.PanoPoperty'),
            minimum: readView(property, 'Lxmin', path + '.PanoPoperty'),
            maximum: readView(property, 'Lxmax', path + '.PanoPoperty'),
            preview: pictureAt(preview, 'Lxpath', path + '.Lxpreview.attributes'),
            entry: entry
        };
        if (panorama.shape !== 'cube' && panorama.shape !== 'cylinder')
            throw new Problem(path + '.Lximages.attributes.Lxtype', '"cube" or "cylinder"');
        if (has(attributes, 'Lxprojection'))
            panorama.projection = numberAt(attributes, 'Lxprojection', at);
        if (has(attributes, 'Lxhfov'))
            panorama.hfov = numberAt(attributes, 'Lxhfov', at);
        if (has(attributes, 'Lxabovefov'))
            panorama.aboveFov = numberAt(attributes, 'Lxabovefov', at);
        return panorama;
    }

    function readTour(value) {
        var lx = objectAt({ Lxconfig: value }, 'Lxconfig', 'configuration');
        lx = objectAt(lx, 'Lx', 'Lxconfig');
        var system = objectAt(lx, 'SystemInfo', 'Lx');
        var systemAttributes = objectAt(system, 'attributes', 'Lx.SystemInfo');
        var port = objectAt(objectAt(system, 'ViewerPort', 'Lx.SystemInfo'), 'attributes',
                            'Lx.SystemInfo.ViewerPort');
        var winInfo = objectAt(port, 'WinInfo', 'Lx.SystemInfo.ViewerPort.attributes');
        var list = listAt(objectAt(lx, 'PanoramaSet', 'Lx'), 'Panorama', 'Lx.PanoramaSet');
        var panoramas = [];
        for (var i = 0; i < list.length; ++i)
            panoramas.push(readPanorama(list[i], 'Lx.PanoramaSet.Panorama[' + i + ']'));
        var at = 'Lx.SystemInfo.attributes';
        return {
            width: sizeAt(systemAttributes, 'Lxwidth', at),
            height: sizeAt(systemAttributes, 'Lxheight', at),
            pageColour: colourAt(systemAttributes, 'Lxbgcolor', at),
            title: textAt(systemAttributes, 'Lxtitle', at),
            stageColour: colourAt(port, 'Lxbgcolor', 'Lx.SystemInfo.ViewerPort.attributes'),
            loadingPicture: pictureAt(winInfo, 'Lxloadimg', 'Lx.SystemInfo.ViewerPort.attributes.WinInfo'),
            panoramas: panoramas,
            config: lx
        };
    }

    function read(value) {
        try {
            return { tour: readTour(value) };
        } catch (problem) {
            if (problem instanceof Problem)
                return { error: problem.message };
            return { error: 'the configuration could not be read' };
        }
    }

    // Readers for the parts of the configuration that read() leaves to the
    // views: each takes whatever it is given and never throws.

    // The member's value, or undefined when object is not an object or
    // lacks it (inherited members are never read).
    function lenientMember(object, key) {
        return isObject(object) && has(object, key) ? object[key] : undefined;
    }

    function lenientText(value) {
        return typeof value === 'string' ? value : '';
    }

    // A number written as text, else fallback.
    function lenientNumber(value, fallback) {
        if (typeof value !== 'string' || value === '')
            return fallback;
        var parsed = Number(value);
        return isFinite(parsed) ? parsed : fallback;
    }

    // The objects of a list member: an array's, a single object, or none.
    function lenientList(value) {
        if (Array.isArray(value))
            return value.filter(isObject);
        return isObject(value) ? [value] : [];
    }

    // "#rrggbb", else null.
    function lenientColour(value) {
        return typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value : null;
    }

    return {
        read: read,
        pictureUrl: pictureUrl,
        member: lenientMember,
        text: lenientText,
        number: lenientNumber,
        list: lenientList,
        colour: lenientColour
    };
}());
