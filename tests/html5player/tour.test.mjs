// The published tour opened from file:// in headless Chromium: the tour area,
// its colour and loading picture, the configuration's text read back intact,
// and the message a damaged configuration shows.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import vm from 'node:vm';
import puppeteer from 'puppeteer-core';
import { colourAt, hex, near, png } from './pictures.mjs';

const tours = process.env.SKYLOOM_TOURS;
const player = process.env.SKYLOOM_PLAYER;
const browserPath = process.env.SKYLOOM_CHROMIUM || '/usr/bin/chromium';
// How long a wait for the page may take before the test gives up: long
// enough that a machine busy with other work never decides the result.
const workWaitMs = 60000;

let browser;

before(async () => {
    assert.ok(tours && fs.existsSync(path.join(tours, 'fixed', 'Html5', 'Museum.html')),
        'the published tours are missing (SKYLOOM_TOURS, made by publishtours)');
    // Never skipped: a machine without the browser fails here.
    assert.ok(fs.existsSync(browserPath), `no browser at ${browserPath} (Debian's chromium)`);
    browser = await puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        timeout: workWaitMs,
        args: ['--no-sandbox', '--disable-gpu'],
    });
});

after(async () => {
    if (browser)
        await browser.close();
});

// Opens the page and waits for the player to start or give up; everything
// that went wrong on the way is collected.
// A viewport with screen set has a screen of that size too.
async function openTour(pagePath, viewport = { width: 1024, height: 768 }) {
    const page = await browser.newPage();
    page.setDefaultTimeout(workWaitMs);
    await page.setViewport(viewport);
    if (viewport.screen) {
        const session = await page.createCDPSession();
        await session.send('Emulation.setDeviceMetricsOverride', {
            width: viewport.width, height: viewport.height, deviceScaleFactor: 1, mobile: false,
            screenWidth: viewport.screen.width, screenHeight: viewport.screen.height,
        });
    }
    const problems = { console: [], page: [], requests: [], dialogs: [] };
    page.on('console', (message) => {
        if (message.type() === 'error')
            problems.console.push(message.text());
    });
    page.on('pageerror', (error) => problems.page.push(String(error)));
    page.on('requestfailed', (request) => problems.requests.push(request.url()));
    page.on('dialog', async (dialog) => {
        problems.dialogs.push(dialog.message());
        await dialog.dismiss();
    });
    await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
    await page.waitForFunction(() => window.LxPlayer && window.LxPlayer.state !== 'starting',
        { timeout: workWaitMs });
    return { page, problems };
}

function assertClean(problems) {
    assert.deepEqual(problems, { console: [], page: [], requests: [], dialogs: [] });
}

async function tourArea(page) {
    return page.evaluate(() => {
        const area = document.getElementById('LxTour');
        const rect = area.getBoundingClientRect();
        const loading = document.getElementById('LxLoading');
        return {
            state: window.LxPlayer.state,
            width: rect.width,
            height: rect.height,
            colour: getComputedStyle(area).backgroundColor,
            loadingLoaded: loading.complete && loading.naturalWidth > 0,
        };
    });
}

function configOf(tourFolder) {
    const text = fs.readFileSync(path.join(tourFolder, 'Html5', 'js', 'config.js'), 'latin1');
    const prefix = 'var Lxconfig=';
    assert.ok(text.startsWith(prefix + '{'));
    assert.ok(text.endsWith('}\n'));
    assert.match(text, /^[\x20-\x7e\n]*$/, 'config.js is ASCII');
    return JSON.parse(text.slice(prefix.length));
}

// A copy of a published tour (the fixed one unless named) whose
// configuration the test writes itself; extraFiles maps a path in the tour
// to the file copied there, or to the bytes written there.
function tourWithConfig(configText, extraFiles = {}, tour = 'fixed') {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skyloom-tour-'));
    fs.cpSync(path.join(tours, tour, 'Html5'), folder, { recursive: true });
    const configPath = path.join(folder, 'js', 'config.js');
    if (configText === null)
        fs.rmSync(configPath);
    else
        fs.writeFileSync(configPath, configText);
    for (const [name, source] of Object.entries(extraFiles)) {
        fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
        if (Buffer.isBuffer(source))
            fs.writeFileSync(path.join(folder, name), source);
        else
            fs.copyFileSync(source, path.join(folder, name));
    }
    return folder;
}

describe('the published tour', () => {
    test('a tour of fixed size opens at 800 x 600 in the stage colour', async () => {
        const { page, problems } = await openTour(path.join(tours, 'fixed', 'Html5', 'Museum.html'));
        assert.deepEqual(await tourArea(page), {
            state: 'ready', width: 800, height: 600, colour: 'rgb(40, 80, 120)', loadingLoaded: true,
        });
        assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
            'rgb(255, 255, 255)');
        assertClean(problems);
        await page.close();
    });

    test('a tour with the window size fills the window', async () => {
        const { page, problems } = await openTour(path.join(tours, 'window', 'Html5', 'Museum.html'),
            { width: 900, height: 500 });
        assert.deepEqual(await tourArea(page), {
            state: 'ready', width: 900, height: 500, colour: 'rgb(40, 80, 120)', loadingLoaded: true,
        });
        await page.setViewport({ width: 640, height: 480 });
        const resized = await tourArea(page);
        assert.deepEqual([resized.width, resized.height], [640, 480]);
        assertClean(problems);
        await page.close();
    });

    test('names come back intact through the configuration', async () => {
        const folder = path.join(tours, 'fixed');
        const expected = JSON.parse(fs.readFileSync(path.join(folder, 'names.json'), 'utf8'));
        const fromFile = configOf(folder).Lx.PanoramaSet.Panorama.map((p) => p.attributes.Lxname);
        assert.deepEqual(fromFile, expected);

        const { page, problems } = await openTour(path.join(folder, 'Html5', 'Museum.html'));
        const inPage = await page.evaluate(() => window.LxPlayer.frame.tour.panoramas.map((p) => p.name));
        assert.deepEqual(inPage, expected);
        assertClean(problems);
        await page.close();
    });

    test('a tour on a stage larger than 800 x 600 takes the stage\'s size: nothing beyond is cut away', async () => {
        const { page, problems } = await openTour(path.join(tours, 'wide', 'Html5', 'Tour.html'),
            { width: 1280, height: 900 });
        const area = await tourArea(page);
        assert.deepEqual([area.state, area.width, area.height], ['ready', 1024, 768]);
        await page.waitForSelector('.lx-button[data-id="Far"]');
        // The button at (900, 700) shows whole and is what a click there meets.
        const far = await page.$eval('.lx-button[data-id="Far"]', (button) => {
            const r = button.getBoundingClientRect();
            const tour = document.getElementById('LxTour').getBoundingClientRect();
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height - 1);
            return { x: r.left - tour.left, y: r.top - tour.top, width: r.width, height: r.height, hit: hit === button };
        });
        assert.deepEqual(far, { x: 900, y: 700, width: 60, height: 30, hit: true });
        assertClean(problems);
        await page.close();
    });

    test('a tour without panoramas hides the loading picture and says so', async () => {
        const { page, problems } = await openTour(path.join(tours, 'empty', 'Html5', 'Tour.html'));
        const shown = await page.evaluate(() => {
            const notice = document.getElementById('LxNoPanorama');
            return {
                state: window.LxPlayer.state,
                loading: getComputedStyle(document.getElementById('LxLoading')).display,
                notice: notice ? notice.textContent : null,
                shownInTour: notice ? notice.parentElement.id === 'LxTour' && notice.getBoundingClientRect().height > 0
                                    : false,
            };
        });
        assert.deepEqual(shown, {
            state: 'ready', loading: 'none', notice: 'This tour has no panoramas to show.', shownInTour: true,
        });
        assertClean(problems);
        await page.close();
    });

    test('picture paths with backslashes and odd characters load from inside the tour', async () => {
        const config = configOf(path.join(tours, 'fixed'));
        config.Lx.SystemInfo.ViewerPort.attributes.WinInfo.Lxloadimg = 'images\\load ing#1%.gif';
        const folder = tourWithConfig('var Lxconfig=' + JSON.stringify(config) + '\n',
            { 'images/load ing#1%.gif': path.join(player, 'loading.gif') });
        const { page, problems } = await openTour(path.join(folder, 'Museum.html'));
        const area = await tourArea(page);
        assert.equal(area.state, 'ready');
        assert.equal(area.loadingLoaded, true);
        assertClean(problems);
        await page.close();
        fs.rmSync(folder, { recursive: true });
    });
});

// Opens a tour at its page and waits for its panorama to load; centre is
// the centre of the tour area.
async function openPanorama(pagePath, viewport) {
    const opened = await openTour(pagePath, viewport);
    await opened.page.waitForSelector('#LxTour .LxPanoView[data-loaded="true"]');
    const rect = await opened.page.$eval('#LxTour', (area) => {
        const r = area.getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    opened.centre = { x: Math.round(rect.x + rect.width / 2), y: Math.round(rect.y + rect.height / 2) };
    return opened;
}

const viewOf = (page) => page.evaluate(() => window.LxPlayer.frame.view.getView());

async function assertCentre(opened, want, what) {
    const got = await colourAt(opened.page, opened.centre.x, opened.centre.y);
    assert.ok(near(got, want), `${what}: ${hex(got)}, not ${hex(want)}`);
}

async function press(page, key, times) {
    for (let i = 0; i < times; ++i)
        await page.keyboard.press(key);
}

// Drags by dx, dy screen pixels across the centre.
async function drag(opened, dx, dy) {
    const { page, centre } = opened;
    await page.mouse.move(centre.x - dx / 2, centre.y - dy / 2);
    await page.mouse.down();
    await page.mouse.move(centre.x, centre.y, { steps: 4 });
    await page.mouse.move(centre.x + dx / 2, centre.y + dy / 2, { steps: 4 });
    await page.mouse.up();
}

const colours = (name) => JSON.parse(fs.readFileSync(path.join(tours, name, 'colours.json'), 'utf8'));
const tourPage = (name) => path.join(tours, name, 'Html5', 'Tour.html');

// The one-panorama tours: the centre of the tour area shows the colour of
// what the view looks at (colours.json beside each tour).
describe('the panorama of a published tour', () => {
    // A sphere converted into faces and a ready strip of faces show the same
    // cube: every face, each triangle of the top and bottom faces.
    for (const name of ['sphere', 'strip']) {
        test(`${name}: each face where the stage viewer shows it`, async () => {
            const { side, top, bottom } = colours(name);
            const opened = await openPanorama(tourPage(name));
            const views = [
                [0, 0, side[2], 'ahead'], [90, 0, side[3], 'right'], [-90, 0, side[1], 'left'],
                [0, -55, top[2], 'up, facing ahead'], [90, -55, top[3], 'up, facing right'],
                [-90, -55, top[1], 'up, facing left'], [0, 55, bottom[2], 'down, facing ahead'],
                [90, 55, bottom[3], 'down, facing right'], [-90, 55, bottom[1], 'down, facing left'],
            ];
            // The strip's limits keep its view from looking behind.
            if (name === 'sphere')
                views.push([180, 0, side[0], 'behind'], [180, -55, top[0], 'up, facing behind'],
                           [180, 55, bottom[0], 'down, facing behind']);
            for (const [pan, tilt, want, what] of views) {
                await opened.page.evaluate((p, t) => window.LxPlayer.frame.view.setView(p, t, 60), pan, tilt);
                await assertCentre(opened, want, what);
            }
            assertClean(opened.problems);
            await opened.page.close();
        });
    }

    test('sphere: the initial view, a drag and the arrow keys', async () => {
        const { side, top, bottom } = colours('sphere');
        const opened = await openPanorama(tourPage('sphere'));
        const { page } = opened;
        assert.deepEqual(await viewOf(page), { pan: 90, tilt: 0, fov: 120 });
        assert.equal(await page.$eval('#LxLoading', (loading) => loading.style.display), 'none');
        await assertCentre(opened, side[3], 'the initial view');

        // 600 of 800 pixels at a field of 120 degrees: 90 degrees on, behind.
        await drag(opened, -600, 0);
        assert.deepEqual(await viewOf(page), { pan: 180, tilt: 0, fov: 120 });
        await assertCentre(opened, side[0], 'after the drag');

        await press(page, 'ArrowLeft', 18);
        assert.deepEqual(await viewOf(page), { pan: 90, tilt: 0, fov: 120 });
        await assertCentre(opened, side[3], 'after 18 presses of the left arrow');
        await press(page, 'ArrowDown', 12);
        assert.equal((await viewOf(page)).tilt, 60);
        await assertCentre(opened, bottom[3], 'after 12 presses of the down arrow');
        await press(page, 'ArrowUp', 24);
        assert.equal((await viewOf(page)).tilt, -60);
        await assertCentre(opened, top[3], 'after 24 presses of the up arrow');
        assertClean(opened.problems);
        await page.close();
    });

    test('strip: the view keeps inside the published limits', async () => {
        const { side } = colours('strip');
        const opened = await openPanorama(tourPage('strip'));
        const { page } = opened;
        assert.deepEqual(await viewOf(page), { pan: -90, tilt: 0, fov: 90 });
        await assertCentre(opened, side[1], 'the initial view');

        // Dragging to the right turns the view left, past the limit at -100.
        await drag(opened, 350, 0);
        assert.equal((await viewOf(page)).pan, -100);
        await press(page, 'ArrowRight', 50);
        assert.equal((await viewOf(page)).pan, 100);
        await assertCentre(opened, side[3], 'at the right-hand limit');
        await press(page, 'ArrowUp', 20);
        assert.equal((await viewOf(page)).tilt, -60);
        await press(page, 'ArrowDown', 40);
        assert.equal((await viewOf(page)).tilt, 60);
        await page.mouse.move(opened.centre.x, opened.centre.y);
        for (let i = 0; i < 10; ++i)
            await page.mouse.wheel({ deltaY: 100 });
        await page.waitForFunction(() => window.LxPlayer.frame.view.getView().fov === 100);
        for (let i = 0; i < 20; ++i)
            await page.mouse.wheel({ deltaY: -100 });
        await page.waitForFunction(() => window.LxPlayer.frame.view.getView().fov === 40);
        assertClean(opened.problems);
        await page.close();
    });

    test('cylinder: the initial view, a drag and the arrow keys; no view past its edges', async () => {
        const { side } = colours('cylinder');
        const dim = (c) => (c >> 1) & 0x7f7f7f;
        const opened = await openPanorama(tourPage('cylinder'));
        const { page } = opened;
        assert.deepEqual(await viewOf(page), { pan: 0, tilt: -10, fov: 80 });
        await assertCentre(opened, side[2], 'the initial view, above the horizon');

        // 600 of 800 pixels at a field of 80 degrees: 60 degrees on.
        await drag(opened, -600, 0);
        const dragged = await viewOf(page);
        assert.ok(Math.abs(dragged.pan - 60) < 1e-9 && dragged.tilt === -10, JSON.stringify(dragged));
        await assertCentre(opened, side[3], 'after the drag');

        await press(page, 'ArrowDown', 4);
        assert.equal((await viewOf(page)).tilt, 10);
        await assertCentre(opened, dim(side[3]), 'below the horizon');
        await press(page, 'ArrowRight', 36);
        await assertCentre(opened, dim(side[1]), 'after 36 presses of the right arrow, round to the left');

        // The picture ends some 46 degrees above and below the horizon: the
        // view stops before the edge shows.
        await press(page, 'ArrowDown', 20);
        const lowest = (await viewOf(page)).tilt;
        assert.ok(lowest > 10 && lowest < 20, String(lowest));
        await press(page, 'ArrowUp', 40);
        const highest = (await viewOf(page)).tilt;
        assert.ok(Math.abs(highest + lowest) < 0.01, `${highest} against ${lowest}`);
        assertClean(opened.problems);
        await page.close();
    });

    test('a small screen gets the small pictures', async () => {
        const { side } = colours('sphere');
        const opened = await openPanorama(tourPage('sphere'), { width: 480, height: 640, screen: { width: 480, height: 800 } });
        const { page } = opened;
        const sources = await page.$$eval('#LxTour .LxFace img', (images) => images.map((image) => image.src));
        assert.ok(sources.length > 0 && sources.every((src) => /\/Lxscene\/sphere\/Iphone\/sphere_[0-5]\.jpg$/.test(src)),
            JSON.stringify(sources));
        assert.ok(await page.$('link[href="css/iphone.css"]'));
        await assertCentre(opened, side[3], 'the initial view');
        assertClean(opened.problems);
        await page.close();
    });
});

// The skin over the scenes tour (Hall, a sphere in other colours with an
// awkward name, the cylinder Street), its entries written here in the form
// the publisher writes them.
describe('the skin of a published tour', () => {
    const other = (c) => ~c & 0xffffff;
    // A scene name as the publisher puts it into a switch's parameter: the
    // text of a string literal, the single quote escaped too.
    const body = (name) => JSON.stringify(name).slice(1, -1).replace(/'/g, "\\'")
        .replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029');
    const switchTo = (name, pan, pitch, fov) => ({
        func: 'changeScene',
        param: `{'id':'${body(name)}','pan':'${pan}','tilt':'${-pitch}','fov':'${fov}',` +
               `'ep':'${pan}','et':'${-pitch}','ef':'${fov}'}`,
    });
    // A hotspot at a view's pan and tilt, stored as the stage stores it: the
    // yaw from the picture's left edge (its centre at 180), the pitch above
    // the horizon.
    const hotspot = (id, pan, tilt, clicks) => ({
        ...(clicks.length ? { actions: { click: clicks } } : {}),
        attributes: { common: 'images/hot.png', height: '40', hover: 'images/hot.png', id, pan: String(pan + 180),
                      textalign: 'Bottom', tilt: String(-tilt), type: 'common', width: '40' },
    });
    const windowName = 'Win \'One\' </script> %1 \u5927';
    const windowEntry = {
        id: windowName, type: 'popWindow', name: 'lx', isinit: 'true', position: '0', fxeffect: '1',
        container: null, duration: '2000', opacity: '100', relativeposition: '5',
        properties: { top: { end: '-100' }, left: { end: '-100' }, width: { end: '200' }, height: { end: '150' } },
        contents: { content: [
            { type: 'image', id: 'Pic', height: '40', width: '50', top: '10', left: '10' },
            { type: 'button', id: 'Go', height: '20', width: '40', top: '60', left: '100' },
        ] },
    };
    const button = (id, placement, extra) => ({
        common: 'images/button.png', fontcolor: '#33CCFF', fontfamily: 'x', height: '30', hover: 'images/button.png',
        id, isalign: '2', isbold: 'true', isitalic: 'false', istoggle: 'false', opacity: '100', text: '',
        zindex: '4', width: '60', ...placement, ...extra,
    });
    const image = (id, url, placement) => ({
        height: '40', id, iscenter: 'false', opacity: '100', sizemode: 'Best Fit', url, width: '50', zindex: '3',
        ...placement,
    });

    let folder;
    let garden;
    before(() => {
        const config = configOf(path.join(tours, 'scenes'));
        const panoramas = config.Lx.PanoramaSet.Panorama;
        garden = panoramas[1].attributes.Lxname;
        panoramas[0].hotspots = { hotspot: [
            hotspot('To garden', 30, 10, [switchTo(garden, 90, -20, 90)]),
            hotspot('To street', -60, -5, [switchTo('Street', 90, -5, 80)]),
        ] };
        panoramas[1].hotspots = { hotspot: [hotspot('Nowhere', 90, 0, [switchTo('Nowhere', 0, 0, 90)])] };
        // By the file's name: no scene is named "hall".
        panoramas[2].hotspots = { hotspot: [hotspot('Back', 0, 10, [switchTo('hall', -90, 0, 90)])] };
        config.Lx.SystemInfo.attributes.ToolBar = 'true';
        config.Lx.buttons = { button: [
            button('Open', { left: '-100', top: '20', relativeposition: '3', type: 'mainwindow' },
                   { istoggle: 'true', actions: { click: [{ func: 'ShowAndHidePopWindow', widget: [windowEntry] }] } }),
            button('Go', { left: '100', top: '60', relativeposition: '1', type: 'popWindow' },
                   { height: '20', width: '40', actions: { click: [switchTo('Street', 180, 0, 80)] } }),
            button('Missing window', { left: '0', top: '0', relativeposition: '1', type: 'mainwindow' },
                   { actions: { click: [{ func: 'displayFunc', widget: null }] } }),
        ] };
        config.Lx.imgs = { img: [
            image('Logo', 'images/lo"go %1 <b>.png', { left: '-25', top: '-60', relativeposition: '8', type: 'mainwindow' }),
            image('Pic', 'images/pic.png', { left: '10', top: '10', relativeposition: '1', type: 'popWindow' }),
            image('Lost', 'images/pic.png', { left: '0', top: '0', relativeposition: '1', type: 'popWindow' }),
        ] };
        const strip = (id, horizontal, relative, container, names) => ({
            attributes: { height: '600', id, ishorizontal: horizontal, relativeposition: relative, type: 'mainwindow',
                          width: '800', zindex: '0' },
            container: { borderspace: '10', cellspace: '5', relativeposition: '1', ...container },
            contents: { content: names.map((name, i) => ({
                attributes: { bgcolor: '#EFEBEF00', common: '#202020', height: '40', hover: '#404040',
                              imgheight: '40', imgwidth: '80', marginleft: '10', margintop: '5', sceneid: name,
                              url: `Thumbnail/t${i}.png`, width: '80' },
                text: { color: '#ffffff', content: name, fontfamily: 'Arial', fontsize: '9', isbold: 'false',
                        isitalic: 'false' },
            })) },
            leftNavigator: { height: '80', url1: 'Thumbnail/left.png', url2: 'Thumbnail/left.png',
                             url3: 'Thumbnail/left.png', width: '32' },
            rightNavigator: { height: '80', url1: 'Thumbnail/right.png', url2: 'Thumbnail/right.png',
                              url3: 'Thumbnail/right.png', width: '32' },
        });
        config.Lx.thumbnailsNode = { thumbnailchild: [
            strip('Strip', 'true', '8', { height: '60', left: '-100', top: '-60', width: '200' }, ['Hall', garden, 'Street']),
            strip('Column', 'false', '1', { height: '200', left: '10', top: '100', width: '100' }, ['Hall', 'Street']),
        ] };
        const square = (c) => png(8, 8, () => c);
        const pictures = {
            'images/hot.png': square(0xff00ff), 'images/button.png': square(0x00ffff), 'images/pic.png': square(0xffff00),
            'images/lo"go %1 <b>.png': square(0x808000), 'Thumbnail/t0.png': square(0x400000),
            'Thumbnail/t1.png': square(0x004000), 'Thumbnail/t2.png': square(0x000040),
            'Thumbnail/left.png': square(0x101010), 'Thumbnail/right.png': square(0x101010),
        };
        // ASCII, as the publisher writes it: the page declares no character set.
        const write = (value) => tourWithConfig('var Lxconfig=' + JSON.stringify(value).replace(/[\u007f-\uffff]/g,
            (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0')) + '\n', pictures, 'scenes');
        folder = write(config);
    });
    after(() => {
        fs.rmSync(folder, { recursive: true, force: true });
    });

    const scene = (page) => page.evaluate(() => window.LxPlayer.frame.panorama.name);
    const box = (page, selector) => page.$eval(selector, (element) => {
        const r = element.getBoundingClientRect();
        const area = document.getElementById('LxTour').getBoundingClientRect();
        return { x: r.left - area.left, y: r.top - area.top, width: r.width, height: r.height,
                 shown: getComputedStyle(element).display !== 'none' };
    });
    // The centre of an element, in page pixels.
    const click = async (page, selector) => {
        const r = await page.$eval(selector, (element) => {
            const b = element.getBoundingClientRect();
            return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
        });
        await page.mouse.click(r.x, r.y);
    };
    const byId = (kind, id) => `${kind}[data-id=${JSON.stringify(id)}]`;

    test('hotspots stand at their pan and tilt and turn with the view', async () => {
        const opened = await openPanorama(path.join(folder, 'Tour.html'));
        const { page } = opened;
        await page.evaluate(() => window.LxPlayer.frame.view.setView(0, 0, 90));
        // At a field of 90 degrees across 800 pixels the focal length is 400.
        const rad = Math.PI / 180;
        const expectedCentre = [400 + 400 * Math.tan(30 * rad), 300 + 400 * Math.tan(10 * rad) / Math.cos(30 * rad)];
        let spot = await box(page, byId('.lx-hotspot', 'To garden'));
        assert.ok(spot.shown);
        assert.ok(Math.abs(spot.x + 20 - expectedCentre[0]) < 1 && Math.abs(spot.y + 20 - expectedCentre[1]) < 1,
            JSON.stringify(spot));
        assert.deepEqual([spot.width, spot.height], [40, 40]);
        // Looking at it, it stands at the centre; behind the view it is gone.
        await page.evaluate(() => window.LxPlayer.frame.view.setView(30, 10, 60));
        spot = await box(page, byId('.lx-hotspot', 'To garden'));
        assert.ok(Math.abs(spot.x + 20 - 400) < 1 && Math.abs(spot.y + 20 - 300) < 1, JSON.stringify(spot));
        await press(page, 'ArrowRight', 36);
        assert.equal((await box(page, byId('.lx-hotspot', 'To garden'))).shown, false);
        assertClean(opened.problems);
        await page.close();
    });

    // The publisher's hotspots where the stage's renderers anchor items at
    // known points of their view, on a sphere, a full and a half turn of
    // cylinder and a flat picture; the picture as the stage shows it.
    test('hotspots stand where the stage draws them, in every projection', async () => {
        const stagePoints = path.join(tours, 'stagepoints');
        const stage = JSON.parse(fs.readFileSync(path.join(stagePoints, 'stage.json'), 'utf8'));
        const opened = await openPanorama(path.join(stagePoints, 'Html5', 'Tour.html'));
        const { page } = opened;
        for (const [index, name] of [[0, 'Hall'], [1, 'Street'], [2, 'Arc'], [3, 'Plan']]) {
            const { view, points, shown } = stage[name];
            await page.evaluate((i, v) => window.LxPlayer.showPanorama(i, v), index, view);
            await page.waitForSelector('#LxTour .LxPanoView[data-loaded="true"]');
            assert.deepEqual(await viewOf(page), view);
            const seen = await colourAt(page, opened.centre.x - 400 + shown.x, opened.centre.y - 300 + shown.y);
            assert.ok(near(seen, shown.colour), `${name}: ${hex(seen)}, not ${hex(shown.colour)} as on the stage`);
            for (let i = 0; i < points.length; ++i) {
                const spot = await box(page, byId('.lx-hotspot', `point ${i}`));
                const centre = [spot.x + spot.width / 2, spot.y + spot.height / 2];
                assert.ok(spot.shown && Math.hypot(centre[0] - points[i].x, centre[1] - points[i].y) < 3,
                    `${name}, point ${i}: ${JSON.stringify(centre)}, not (${points[i].x}, ${points[i].y})`);
            }
        }
        assertClean(opened.problems);
        await page.close();
    });

    test('a tour whose skin the publisher wrote from stage items', async () => {
        const skinned = path.join(tours, 'skinned');
        const { view, points } = JSON.parse(fs.readFileSync(path.join(skinned, 'skinned.json'), 'utf8'));
        const opened = await openPanorama(path.join(skinned, 'Html5', 'Tour.html'));
        const { page } = opened;
        // The hotspot stands where the stage put the item's centre.
        await page.evaluate((v) => window.LxPlayer.frame.view.setView(v.pan, v.tilt, v.fov), view);
        const spot = await box(page, byId('.lx-hotspot', 'To street'));
        assert.ok(Math.hypot(spot.x + 15 - points[1].x, spot.y + 10 - points[1].y) < 3, JSON.stringify(spot));
        assert.deepEqual(await box(page, byId('.lx-button', 'Open')), { x: 700, y: 20, width: 60, height: 30, shown: true });
        assert.deepEqual(await box(page, byId('.lx-strip', 'Strip')), { x: 300, y: 520, width: 200, height: 60, shown: true });
        assert.equal(await page.$(byId('.lx-image', 'Pic')), null);

        await click(page, byId('.lx-button', 'Open'));
        const win = byId('.lx-window', 'Info');
        assert.deepEqual(await box(page, win), { x: 300, y: 200, width: 200, height: 150, shown: true });
        assert.deepEqual(await box(page, `${win} .lx-image`), { x: 310, y: 210, width: 50, height: 40, shown: true });
        // The window's picture loads once the window is made.
        await page.waitForFunction((selector) => document.querySelector(selector)?.complete, {}, `${win} .lx-image`);
        assert.equal(await page.$eval(`${win} .lx-image`, (image) => image.naturalWidth), 8);
        await click(page, byId('.lx-button', 'Open'));
        assert.equal((await box(page, win)).shown, false);

        await click(page, byId('.lx-hotspot', 'To street'));
        assert.equal(await scene(page), 'Street');
        assert.deepEqual(await viewOf(page), { pan: 90, tilt: -5, fov: 80 });
        await click(page, '.lx-strip-cell:nth-child(1)');
        assert.equal(await scene(page), 'Hall');
        await page.waitForSelector('#LxTour .LxPanoView[data-loaded="true"]');
        await page.waitForFunction(() => [...document.querySelectorAll('#LxTour img')].every((image) => image.complete));
        assert.ok(await page.$$eval('#LxTour img', (images) => images.every((image) => image.naturalWidth > 0)));
        assertClean(opened.problems);
        await page.close();
    });

    // Stitchers and scanners write TIFF, phones JPEG turned by a tag, some
    // exports wide-gamut colours: the tour holds no TIFF, and shows each
    // picture where the editor puts it, with the colours the editor shows.
    test('pictures as authors have them show as the editor shows them', async () => {
        const tour = path.join(tours, 'pictures');
        const shown = JSON.parse(fs.readFileSync(path.join(tour, 'pictures.json'), 'utf8'));
        const tiffs = [];
        const walk = (folder) => {
            for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
                const file = path.join(folder, entry.name);
                if (entry.isDirectory()) {
                    walk(file);
                    continue;
                }
                const head = fs.readFileSync(file).subarray(0, 4).toString('latin1');
                if (head === 'II*\0' || head === 'MM\0*' || /\.tiff?$/i.test(entry.name))
                    tiffs.push(path.relative(tour, file));
            }
        };
        walk(path.join(tour, 'Html5'));
        assert.deepEqual(tiffs, []);

        const opened = await openPanorama(path.join(tour, 'Html5', 'Tour.html'));
        const { page } = opened;
        await page.waitForFunction(() => [...document.querySelectorAll('#LxTour img')].every((image) => image.complete));
        const broken = await page.$$eval('#LxTour img', (images) => images.filter((image) => image.naturalWidth === 0)
            .map((image) => image.getAttribute('src')));
        assert.deepEqual(broken, []);
        // The photo stands as the phone showed it: upright, in the box the
        // editor gives it.
        assert.deepEqual(await box(page, byId('.lx-image', 'Photo')), { x: 100, y: 20, width: 20, height: 40, shown: true });
        assert.equal(await page.$$eval('.lx-strip-picture', (images) => images.length), 1);
        const selectors = {
            Plan: byId('.lx-image', 'Plan'), Photo: byId('.lx-image', 'Photo'),
            'Wide gamut': byId('.lx-image', 'Wide gamut'), Go: byId('.lx-button', 'Go'), Spot: byId('.lx-hotspot', 'Spot'),
            Strip: `${byId('.lx-strip', 'Strip')} .lx-strip-picture`,
        };
        for (const [id, selector] of Object.entries(selectors)) {
            const r = await page.$eval(selector, (element) => {
                const b = element.getBoundingClientRect();
                return { x: b.left, y: b.top, width: b.width, height: b.height };
            });
            for (const point of shown[id]) {
                const seen = await colourAt(page, r.x + point.x * r.width, r.y + point.y * r.height);
                assert.ok(near(seen, point.colour), `${id} at ${point.x}, ${point.y}: ${hex(seen)}, not ${hex(point.colour)}`);
            }
        }
        assertClean(opened.problems);
        await page.close();
    });

    test('a click on a hotspot shows its scene at the action\'s view; a cell of the strip shows a scene again', async () => {
        const { side } = colours('scenes');
        const opened = await openPanorama(path.join(folder, 'Tour.html'));
        const { page } = opened;
        await page.evaluate(() => window.LxPlayer.frame.view.setView(30, 10, 90));
        await click(page, byId('.lx-hotspot', 'To garden'));
        assert.equal(await scene(page), garden);
        // The parameter carries the pitch negated: the view is at pitch -20.
        assert.deepEqual(await viewOf(page), { pan: 90, tilt: -20, fov: 90 });
        await page.waitForSelector('#LxTour .LxPanoView[data-loaded="true"]');
        await assertCentre(opened, other(side[3]), 'the second sphere, to the right');
        assert.deepEqual(await page.$$eval('.lx-hotspot', (spots) => spots.map((s) => s.getAttribute('data-id'))),
            ['Nowhere']);

        // An unknown scene changes nothing.
        await page.evaluate(() => window.LxPlayer.frame.view.setView(90, 0, 90));
        await click(page, byId('.lx-hotspot', 'Nowhere'));
        assert.equal(await scene(page), garden);

        await click(page, '.lx-strip-cell:nth-child(1)');
        assert.equal(await scene(page), 'Hall');
        await page.waitForSelector('#LxTour .LxPanoView[data-loaded="true"]');
        assert.deepEqual(await viewOf(page), { pan: 0, tilt: 0, fov: 90 });
        await assertCentre(opened, side[2], 'the first sphere, ahead');

        await page.evaluate(() => window.LxPlayer.frame.view.setView(-60, -5, 90));
        await click(page, byId('.lx-hotspot', 'To street'));
        assert.equal(await scene(page), 'Street');
        await page.waitForSelector('#LxTour .LxPanoView[data-loaded="true"]');
        await assertCentre(opened, side[3], 'the cylinder, to the right');
        // Scenes are found by their file's name too.
        await page.evaluate(() => window.LxPlayer.frame.view.setView(0, 10, 80));
        await click(page, byId('.lx-hotspot', 'Back'));
        assert.equal(await scene(page), 'Hall');
        assert.deepEqual(await viewOf(page), { pan: -90, tilt: 0, fov: 90 });
        assertClean(opened.problems);
        await page.close();
    });

    test('buttons, images and the strip stand where their anchors put them; the window opens and closes', async () => {
        const opened = await openPanorama(path.join(folder, 'Tour.html'));
        const { page } = opened;
        // Top right, 100 to the left: 700; bottom centre, 25 to the left and 60 up.
        assert.deepEqual(await box(page, byId('.lx-button', 'Open')), { x: 700, y: 20, width: 60, height: 30, shown: true });
        assert.deepEqual(await box(page, byId('.lx-image', 'Logo')), { x: 375, y: 540, width: 50, height: 40, shown: true });
        assert.deepEqual(await box(page, byId('.lx-strip', 'Strip')), { x: 300, y: 540, width: 200, height: 60, shown: true });
        await page.waitForFunction((selector) => document.querySelector(selector)?.complete, {}, byId('.lx-image', 'Logo'));
        assert.equal(await page.$eval(byId('.lx-image', 'Logo'), (image) => image.naturalWidth), 8);
        // Children a window lists appear only in it; one no window lists never.
        assert.equal(await page.$(byId('.lx-image', 'Lost')), null);
        assert.equal(await page.$(byId('.lx-button', 'Go')), null);
        assert.deepEqual(await page.$$eval(`${byId('.lx-strip', 'Strip')} .lx-strip-name`,
            (names) => names.map((n) => n.textContent)), ['Hall', garden, 'Street']);
        // Cells stand "margintop" below a strip's top edge, "marginleft" right
        // of a column's left edge, their names on the cell's "bgcolor".
        const cells = (id) => page.$$eval(`${byId('.lx-strip', id)} .lx-strip-cell`, (list) => list.map((cell) => {
            const r = cell.getBoundingClientRect();
            const area = document.getElementById('LxTour').getBoundingClientRect();
            return [r.left - area.left, r.top - area.top, r.width, r.height];
        }));
        assert.deepEqual(await cells('Strip'), [[310, 545, 80, 40], [395, 545, 80, 40], [480, 545, 80, 40]]);
        assert.deepEqual(await cells('Column'), [[20, 110, 80, 40], [20, 155, 80, 40]]);
        assert.deepEqual(await page.$$eval('.lx-strip-name', (list) => [...new Set(list.map(
            (name) => getComputedStyle(name).backgroundColor))]), ['rgba(239, 235, 239, 0)']);

        await click(page, byId('.lx-button', 'Open'));
        const win = byId('.lx-window', windowName);
        assert.deepEqual(await box(page, win), { x: 300, y: 200, width: 200, height: 150, shown: true });
        assert.deepEqual(await box(page, `${win} .lx-image`), { x: 310, y: 210, width: 50, height: 40, shown: true });
        assert.deepEqual(await box(page, `${win} .lx-button`), { x: 400, y: 260, width: 40, height: 20, shown: true });
        assert.equal(await page.$eval(byId('.lx-button', 'Open'), (b) => b.getAttribute('data-toggled')), 'true');
        await click(page, byId('.lx-button', 'Open'));
        assert.equal((await box(page, win)).shown, false);
        await click(page, byId('.lx-button', 'Open'));
        await click(page, `${win} .lx-window-close`);
        assert.equal((await box(page, win)).shown, false);
        // A window action naming no window does nothing.
        await click(page, byId('.lx-button', 'Missing window'));
        assert.equal(await page.$$eval('.lx-window', (w) => w.filter((e) => e.style.display !== 'none').length), 0);

        await click(page, byId('.lx-button', 'Open'));
        await click(page, `${win} .lx-button`);
        assert.equal(await scene(page), 'Street');
        assert.equal((await viewOf(page)).pan, 180);
        assertClean(opened.problems);
        await page.close();
    });

    test('the bar turns and zooms the view; nothing of the names runs', async () => {
        const opened = await openPanorama(path.join(folder, 'Tour.html'));
        const { page } = opened;
        assert.deepEqual(await page.$$eval('#LxToolBar button', (b) => b.map((e) => e.getAttribute('data-id'))),
            ['SceneLeft', 'SceneRight', 'SceneUp', 'SceneDown', 'SceneZoomOut', 'SceneZoomIn', 'FullScreen']);
        const steps = [['SceneRight', { pan: 10, tilt: 0, fov: 90 }], ['SceneDown', { pan: 10, tilt: 10, fov: 90 }],
                       ['SceneZoomIn', { pan: 10, tilt: 10, fov: 75 }], ['SceneLeft', { pan: 0, tilt: 10, fov: 75 }],
                       ['SceneUp', { pan: 0, tilt: 0, fov: 75 }], ['SceneZoomOut', { pan: 0, tilt: 0, fov: 90 }]];
        for (const [id, want] of steps) {
            await click(page, `#LxToolBar button[data-id="${id}"]`);
            const seen = await viewOf(page);
            assert.ok(['pan', 'tilt', 'fov'].every((k) => Math.abs(seen[k] - want[k]) < 1e-9), `${id}: ${JSON.stringify(seen)}`);
        }
        await click(page, '#LxToolBar button[data-id="FullScreen"]');
        // Markup in names and picture files stays text: no element made, nothing run.
        assert.equal(await page.evaluate(() => document.querySelectorAll('script').length), 7);
        assert.equal(await page.evaluate(() => document.querySelectorAll('img[src="x"]').length), 0);
        assertClean(opened.problems);
        await page.close();
    });
});

// Names from the configuration that an ordinary object already holds as
// members of its prototype are names like any other.
describe('names the player looks up in its tables', () => {
    const names = ['__proto__', 'constructor', 'hasOwnProperty', 'toString', 'valueOf'];
    const windowEntry = (id) => ({
        id, type: 'popWindow', name: 'lx', isinit: 'true', position: '0', fxeffect: '1', container: null,
        duration: '2000', opacity: '100', relativeposition: '1',
        properties: { top: { end: '10' }, left: { end: '10' }, width: { end: '100' }, height: { end: '80' } },
        // Children of kinds the player does not have are left out.
        contents: { content: ['__proto__', 'constructor'].map((type) => (
            { type, id: 'x', height: '10', width: '10', top: '0', left: '0' })) },
    });
    const openButton = (name, i, func) => ({
        common: '', hover: '', id: `open ${name}`, height: '20', width: '40', left: String(10 + 50 * i), top: '500',
        relativeposition: '1', type: 'mainwindow', istoggle: 'false', opacity: '100', zindex: '4',
        actions: { click: [{ func, widget: [windowEntry(name)] }] },
    });
    let folder;
    before(() => {
        const config = configOf(path.join(tours, 'scenes'));
        config.Lx.buttons = { button: [
            ...names.map((name, i) => openButton(name, i, 'ShowAndHidePopWindow')),
            // An action of no known kind does nothing.
            openButton('quiet', names.length, 'constructor'),
        ] };
        folder = tourWithConfig('var Lxconfig=' + JSON.stringify(config) + '\n', {}, 'scenes');
    });
    after(() => {
        fs.rmSync(folder, { recursive: true, force: true });
    });

    const click = async (page, selector) => {
        const r = await page.$eval(selector, (element) => {
            const b = element.getBoundingClientRect();
            return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
        });
        await page.mouse.click(r.x, r.y);
    };
    const shown = (page, id) => page.$$eval('.lx-window', (boxes, wanted) => boxes
        .filter((box) => box.getAttribute('data-id') === wanted && box.style.display !== 'none').length, id);

    for (const name of names) {
        test(`a window named ${JSON.stringify(name)} opens and closes`, async () => {
            const { page, problems } = await openTour(path.join(folder, 'Tour.html'));
            const button = `.lx-button[data-id=${JSON.stringify('open ' + name)}]`;
            await page.waitForSelector(button);
            await click(page, button);
            assert.equal(await shown(page, name), 1);
            assert.equal(await page.$$eval('.lx-window', (boxes) => boxes.map((box) => box.children.length)).then(
                (counts) => counts.every((count) => count === 1)), true, 'the window holds its close button alone');
            await click(page, button);
            assert.equal(await shown(page, name), 0);
            await click(page, '.lx-button[data-id="open quiet"]');
            assert.equal(await shown(page, 'quiet'), 0);
            assertClean(problems);
            await page.close();
        });
    }
});

describe('a damaged configuration', () => {
    const fixed = () => configOf(path.join(tours, 'fixed'));
    const cases = [
        ['Lx missing', () => ({ Other: {} })],
        ['configuration not an object', () => 'tour'],
        ['configuration null', () => null],
        ['size of the wrong type', (c) => { c.Lx.SystemInfo.attributes.Lxwidth = 800; return c; }],
        ['size not a number', (c) => { c.Lx.SystemInfo.attributes.Lxheight = '600px;color:red'; return c; }],
        ['viewer port missing', (c) => { delete c.Lx.SystemInfo.ViewerPort; return c; }],
        ['colour not a colour', (c) => { c.Lx.SystemInfo.ViewerPort.attributes.Lxbgcolor = 'red;background:url(x)'; return c; }],
        ['panoramas not a list', (c) => { c.Lx.PanoramaSet.Panorama = { a: 1 }; return c; }],
        ['panorama without images', (c) => { delete c.Lx.PanoramaSet.Panorama[0].Lximages; return c; }],
        ['face path leaving the tour', (c) => {
            c.Lx.PanoramaSet.Panorama[1].Lximages.Lxpc.Lximage[0].attributes.Lxpath = '..\\..\\secret.jpg';
            return c;
        }],
        ['loading picture elsewhere', (c) => {
            c.Lx.SystemInfo.ViewerPort.attributes.WinInfo.Lxloadimg = 'https://example.invalid/x.gif';
            return c;
        }],
        ['loading picture absolute', (c) => {
            c.Lx.SystemInfo.ViewerPort.attributes.WinInfo.Lxloadimg = '/etc/x.gif';
            return c;
        }],
        ['markup in a view number', (c) => {
            c.Lx.PanoramaSet.Panorama[0].PanoPoperty.Lxinit.attributes.Lxpan = '<img src=x onerror=alert(1)>';
            return c;
        }],
    ];
    for (const [name, damage] of cases) {
        test(`${name}: a short message, nothing thrown`, async () => {
            const folder = tourWithConfig('var Lxconfig=' + JSON.stringify(damage(fixed())) + ';\n');
            const { page, problems } = await openTour(path.join(folder, 'Museum.html'));
            const shown = await page.evaluate(() => ({
                state: window.LxPlayer.state,
                message: document.getElementById('LxMessage')?.textContent ?? '',
                tour: document.getElementById('LxTour') !== null,
                images: document.images.length,
            }));
            assert.equal(shown.state, 'failed');
            assert.match(shown.message, /configuration is damaged/);
            assert.equal(shown.tour, false);
            assert.equal(shown.images, 0);
            assertClean(problems);
            await page.close();
            fs.rmSync(folder, { recursive: true });
        });
    }

    test('no configuration file: the message, and only its own request failed', async () => {
        const folder = tourWithConfig(null);
        const { page, problems } = await openTour(path.join(folder, 'Museum.html'));
        assert.equal(await page.evaluate(() => window.LxPlayer.state), 'failed');
        assert.equal(problems.requests.length, 1);
        assert.match(problems.requests[0], /js\/config\.js$/);
        assert.deepEqual([problems.page, problems.dialogs], [[], []]);
        await page.close();
        fs.rmSync(folder, { recursive: true });
    });
});

describe('picture addresses', () => {
    const context = {};
    vm.createContext(context);
    vm.runInContext(fs.readFileSync(path.join(player, 'js', 'json.js'), 'utf8'), context);
    const cases = [
        ['images/loading.gif', 'images/loading.gif'],
        ['Lxscene\\hall\\Ipad\\hall_0.jpg', 'Lxscene/hall/Ipad/hall_0.jpg'],
        ['images/a b#c?.png', 'images/a%20b%23c%3F.png'],
        ['images/Caf\u00e9.png', 'images/Caf%C3%A9.png'],
        ['../x.png', null],
        ['images/../../x.png', null],
        ['./x.png', null],
        ['/etc/passwd', null],
        ['\\\\server\\share\\x.png', null],
        ['C:\\x.png', null],
        ['javascript:alert(1)', null],
        ['images//x.png', null],
        ['', null],
    ];
    for (const [given, expected] of cases) {
        test(JSON.stringify(given), () => {
            assert.equal(context.LxConfig.pictureUrl(given), expected);
        });
    }
});
