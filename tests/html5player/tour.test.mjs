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

const tours = process.env.SKYLOOM_TOURS;
const player = process.env.SKYLOOM_PLAYER;
const browserPath = process.env.SKYLOOM_CHROMIUM || '/usr/bin/chromium';

let browser;

before(async () => {
    assert.ok(tours && fs.existsSync(path.join(tours, 'fixed', 'Html5', 'Museum.html')),
        'the published tours are missing (SKYLOOM_TOURS, made by publishtours)');
    // Never skipped: a machine without the browser fails here.
    assert.ok(fs.existsSync(browserPath), `no browser at ${browserPath} (Debian's chromium)`);
    browser = await puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        args: ['--no-sandbox', '--disable-gpu'],
    });
});

after(async () => {
    if (browser)
        await browser.close();
});

// Opens the page and waits for the player to start or give up; everything
// that went wrong on the way is collected.
async function openTour(pagePath, viewport = { width: 1024, height: 768 }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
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
        { timeout: 10000 });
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

// A copy of the fixed tour whose configuration the test writes itself.
function tourWithConfig(configText, extraFiles = {}) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skyloom-tour-'));
    fs.cpSync(path.join(tours, 'fixed', 'Html5'), folder, { recursive: true });
    const configPath = path.join(folder, 'js', 'config.js');
    if (configText === null)
        fs.rmSync(configPath);
    else
        fs.writeFileSync(configPath, configText);
    for (const [name, source] of Object.entries(extraFiles))
        fs.copyFileSync(source, path.join(folder, name));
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
