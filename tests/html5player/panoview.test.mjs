// The player's panorama view in a real browser: a page holding only the view
// and its pictures, opened from file://, checked by the colour at the centre
// of the view.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
import { colourAt, hex, near, png } from "./pictures.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const viewScript = path.join(here, "..", "..", "src", "resources", "html5", "js", "panoview.js");
const browserPath = process.env.SKYLOOM_CHROMIUM || "/usr/bin/chromium";
// How long a wait for the page may take before the test gives up: long
// enough that a machine busy with other work never decides the result.
const workWaitMs = 60000;

// --- pictures -------------------------------------------------------------

// Side faces in one colour each; the top and bottom faces in four triangles,
// each coloured after the side face its edge meets.
const Side = [0xc02020, 0x20c020, 0x2020c0, 0xc0c020];
const TopToward = [0x20c0c0, 0xc020c0, 0x808080, 0xf0a040];      // faces 0 to 3
const BottomToward = [0x604020, 0x2060a0, 0xa0f060, 0xffffff];
const Preview = [0x400000, 0x004000, 0x000040, 0x404000, 0x004040, 0x400040];

function triangles(size, bottomEdge, rightEdge, topEdge, leftEdge) {
    return png(size, size, (x, y) => {
        const u = x + 0.5 - size / 2;
        const v = y + 0.5 - size / 2;
        if (Math.abs(v) >= Math.abs(u))
            return v > 0 ? bottomEdge : topEdge;
        return u > 0 ? rightEdge : leftEdge;
    });
}

const Names = ["right", "front", "left", "backend", "top", "bottom"];

function cubeEntry(folder, view = {}, faceFiles = null) {
    const face = 64;
    fs.mkdirSync(path.join(folder, "Lxscene", "hall", "Ipad"), { recursive: true });
    for (let i = 0; i < 4; ++i)
        fs.writeFileSync(path.join(folder, "Lxscene", "hall", "Ipad", `hall_${i}.jpg`), png(face, face, () => Side[i]));
    // Top: lower edge to face 0, right to 1, upper to 2, left to 3. Bottom:
    // upper edge to face 0, right to 1, lower to 2, left to 3.
    fs.writeFileSync(path.join(folder, "Lxscene", "hall", "Ipad", "hall_4.jpg"),
                     triangles(face, TopToward[0], TopToward[1], TopToward[2], TopToward[3]));
    fs.writeFileSync(path.join(folder, "Lxscene", "hall", "Ipad", "hall_5.jpg"),
                     triangles(face, BottomToward[2], BottomToward[1], BottomToward[0], BottomToward[3]));
    fs.writeFileSync(path.join(folder, "Lxscene", "pre_hall.jpg"), png(6 * 16, 16, (x) => Preview[Math.floor(x / 16)]));
    const faces = Names.map((name, i) => ({
        attributes: { Lxtype: name, Lxpath: faceFiles ? faceFiles[i] : `Lxscene\\hall\\Ipad\\hall_${i}.jpg` }
    }));
    return {
        attributes: { Lxid: "hall", Lxmode: "standard", Lxspeed: "10" },
        Lximages: { attributes: { Lxtype: "cube" }, Lxpc: { Lximage: faces }, Lxmoblie: { Lximage: faces } },
        Lxpreview: { attributes: { Lxpath: "Lxscene\\pre_hall.jpg" } },
        PanoPoperty: {
            attributes: { Lxtype: "custom" },
            Lxinit: { attributes: { Lxpan: view.pan ?? "0", Lxtilt: view.tilt ?? "0", Lxfov: view.fov ?? "60" } },
            Lxmin: { attributes: { Lxpan: view.minPan ?? "-180", Lxtilt: view.minTilt ?? "-90", Lxfov: view.minFov ?? "1" } },
            Lxmax: { attributes: { Lxpan: view.maxPan ?? "180", Lxtilt: view.maxTilt ?? "90", Lxfov: view.maxFov ?? "180" } }
        },
        hotspots: { hotspot: null }
    };
}

// A full turn 720 pixels wide: quarter-turn bands, band 0 ahead (pan -45 to
// 45), band 1 to the right; darker below the horizon row 120.
const Bands = [0xc02020, 0x20c020, 0x2020c0, 0xc0c020];
const dim = (c) => (c >> 1) & 0x7f7f7f;

function cylinderEntry(folder, projection) {
    fs.mkdirSync(path.join(folder, "Lxscene", "street", "Ipad"), { recursive: true });
    fs.writeFileSync(path.join(folder, "Lxscene", "street", "Ipad", "street_0.jpg"), png(720, 240, (x, y) => {
        const pan = (x + 0.5) / 2 - 180;
        const band = ((Math.round(pan / 90) % 4) + 4) % 4;
        return y < 120 ? Bands[band] : dim(Bands[band]);
    }));
    const picture = [{ attributes: { Lxtype: "cylinder", Lxpath: "Lxscene/street/Ipad/street_0.jpg" } }];
    const flat = projection === "3";
    return {
        attributes: { Lxid: "street", Lxprojection: projection, Lxhfov: "360", Lxabovefov: String(Math.atan(120 / (720 / (2 * Math.PI))) * 180 / Math.PI) },
        Lximages: { attributes: { Lxtype: "cylinder" }, Lxpc: { Lximage: picture }, Lxmoblie: { Lximage: picture } },
        Lxpreview: { attributes: { Lxpath: "Lxscene/street/Ipad/street_0.jpg" } },
        PanoPoperty: {
            attributes: { Lxtype: "custom" },
            Lxinit: { attributes: flat ? { Lxpan: "360", Lxtilt: "60", Lxfov: "100" } : { Lxpan: "0", Lxtilt: "0", Lxfov: "60" } },
            Lxmin: { attributes: flat ? { Lxpan: "0", Lxtilt: "0", Lxfov: "10" } : { Lxpan: "-180", Lxtilt: "-90", Lxfov: "1" } },
            Lxmax: { attributes: flat ? { Lxpan: "720", Lxtilt: "240", Lxfov: "720" } : { Lxpan: "180", Lxtilt: "90", Lxfov: "180" } }
        }
    };
}

// --- the page ---------------------------------------------------------------

let browser;
let workFolder;

before(async () => {
    workFolder = fs.mkdtempSync(path.join(os.tmpdir(), "panoview-"));
    browser = await puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        timeout: workWaitMs,
        args: ["--no-sandbox", "--disable-gpu"]
    });
});

after(async () => {
    await browser?.close();
    fs.rmSync(workFolder, { recursive: true, force: true });
});

let pageCount = 0;

// A page holding the view of entry in an 800 x 600 area, its pictures in
// folder; problems collects console errors, page errors and failed requests.
async function openView(makeEntry, { expectLoaded = true, size = "pc" } = {}) {
    const folder = path.join(workFolder, `tour${++pageCount}`);
    fs.mkdirSync(path.join(folder, "js"), { recursive: true });
    fs.copyFileSync(viewScript, path.join(folder, "js", "panoview.js"));
    const entry = makeEntry(folder);
    fs.writeFileSync(path.join(folder, "js", "entry.js"), "var testEntry = " + JSON.stringify(entry) + ";\n");
    fs.writeFileSync(path.join(folder, "index.html"),
        "<!DOCTYPE html><html><head><style>body{margin:0}#area{position:relative;width:800px;height:600px}</style></head>" +
        "<body><div id=\"area\"></div><script src=\"js/entry.js\"></script><script src=\"js/panoview.js\"></script>" +
        "<script>var view = LxPanoView.create(document.getElementById(\"area\"), testEntry, {size: " +
        JSON.stringify(size) + "});</script>" +
        "</body></html>");
    const page = await browser.newPage();
    page.setDefaultTimeout(workWaitMs);
    await page.setViewport({ width: 800, height: 600 });
    const problems = [];
    page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("requestfailed", (request) => problems.push("failed: " + request.url()));
    await page.goto(pathToFileURL(path.join(folder, "index.html")).href, { waitUntil: "load" });
    if (expectLoaded)
        await page.waitForSelector(".LxPanoView[data-loaded=\"true\"]");
    return { page, problems };
}

const centreColour = (page) => colourAt(page, 400, 300);

async function assertCentre(page, want, what) {
    const got = await centreColour(page);
    assert.ok(near(got, want), `${what}: ${hex(got)}, not ${hex(want)}`);
}

const getView = (page) => page.evaluate(() => view.getView());

// --- tests ------------------------------------------------------------------

test("the cube shows each face where the converted strip puts it", async () => {
    const { page, problems } = await openView((folder) => cubeEntry(folder));
    const views = [
        [0, 0, Side[2], "ahead: the picture's centre"],
        [90, 0, Side[3], "right"],
        [180, 0, Side[0], "behind"],
        [-90, 0, Side[1], "left"],
        [180, -50, TopToward[0], "up, facing behind"],
        [-90, -50, TopToward[1], "up, facing left"],
        [0, -50, TopToward[2], "up, facing ahead"],
        [90, -50, TopToward[3], "up, facing right"],
        [180, 50, BottomToward[0], "down, facing behind"],
        [-90, 50, BottomToward[1], "down, facing left"],
        [0, 50, BottomToward[2], "down, facing ahead"],
        [90, 50, BottomToward[3], "down, facing right"]
    ];
    for (const [pan, tilt, want, what] of views) {
        await page.evaluate((p, t) => view.setView(p, t, 60), pan, tilt);
        await assertCentre(page, want, what);
    }
    assert.deepEqual(problems, []);
    await page.close();
});

// Drawn without the graphics processor (as these tests run), faces sharing
// one 3D context lose everything below a plane through the scene: the lowest
// part of a level view and the whole bottom face.
test("the cube is drawn to the corners of the view, below the horizon too", async () => {
    const { page, problems } = await openView((folder) => cubeEntry(folder));
    const points = [
        [0, 0, 400, 580, Side[2], "level, at the lower edge"],
        [0, 0, 20, 580, Side[2], "level, in the lower left corner"],
        [0, 20, 400, 580, BottomToward[2], "looking a little down, at the lower edge"],
        [-90, 20, 400, 580, BottomToward[1], "facing left a little down, at the lower edge"],
        [0, 30, 780, 580, BottomToward[3], "looking down, in the lower right corner"]
    ];
    for (const [pan, tilt, x, y, want, what] of points) {
        await page.evaluate((p, t) => view.setView(p, t, 90), pan, tilt);
        const got = await colourAt(page, x, y);
        assert.ok(near(got, want), `${what}: ${hex(got)}, not ${hex(want)}`);
    }
    assert.deepEqual(problems, []);
    await page.close();
});

test("initial view, drag, arrow keys and wheel", async () => {
    const { page, problems } = await openView((folder) => cubeEntry(folder, { pan: "90", fov: "120" }));
    assert.deepEqual(await getView(page), { pan: 90, tilt: 0, fov: 120 });
    await assertCentre(page, Side[3], "initial view");

    // 400 pixels to the left in an 800-pixel field of 120 degrees: 60 degrees on.
    await page.mouse.move(600, 300);
    await page.mouse.down();
    await page.mouse.move(400, 300, { steps: 4 });
    await page.mouse.move(200, 300, { steps: 4 });
    await page.mouse.up();
    let seen = await getView(page);
    assert.ok(Math.abs(seen.pan - 150) < 1e-9 && seen.tilt === 0, JSON.stringify(seen));
    await assertCentre(page, Side[0], "after the drag");

    // Down by a third of the width: 40 degrees up.
    await page.mouse.move(400, 100);
    await page.mouse.down();
    await page.mouse.move(400, 366.66666, { steps: 3 });
    await page.mouse.up();
    seen = await getView(page);
    assert.ok(Math.abs(seen.tilt + 40) < 0.01, JSON.stringify(seen));

    await page.evaluate(() => view.setView(0, 0, 60));
    for (let i = 0; i < 18; ++i)
        await page.keyboard.press("ArrowLeft");
    assert.deepEqual(await getView(page), { pan: -90, tilt: 0, fov: 60 });
    await assertCentre(page, Side[1], "after 18 presses of the left arrow");
    for (let i = 0; i < 12; ++i)
        await page.keyboard.press("ArrowDown");
    assert.deepEqual(await getView(page), { pan: -90, tilt: 60, fov: 60 });
    await assertCentre(page, BottomToward[1], "after 12 presses of the down arrow");

    await page.mouse.move(400, 300);
    await page.mouse.wheel({ deltaY: 100 });
    await page.waitForFunction(() => view.getView().fov > 60);
    assert.ok(Math.abs((await getView(page)).fov - 66) < 1e-9);
    assert.deepEqual(problems, []);
    await page.close();
});

test("the view keeps inside its limits", async () => {
    const limits = { pan: "0", tilt: "0", fov: "60", minPan: "-30", maxPan: "30", minTilt: "-20", maxTilt: "10",
                     minFov: "40", maxFov: "100" };
    const { page, problems } = await openView((folder) => cubeEntry(folder, limits));
    await page.mouse.move(700, 300);
    await page.mouse.down();
    await page.mouse.move(10, 300, { steps: 5 });
    await page.mouse.up();
    assert.equal((await getView(page)).pan, 30);
    for (let i = 0; i < 10; ++i)
        await page.keyboard.press("ArrowUp");
    assert.equal((await getView(page)).tilt, -20);
    for (let i = 0; i < 10; ++i)
        await page.keyboard.press("ArrowDown");
    assert.equal((await getView(page)).tilt, 10);
    await page.mouse.move(400, 300);
    for (let i = 0; i < 10; ++i)
        await page.mouse.wheel({ deltaY: 100 });
    await page.waitForFunction(() => view.getView().fov === 100);
    for (let i = 0; i < 20; ++i)
        await page.mouse.wheel({ deltaY: -100 });
    await page.waitForFunction(() => view.getView().fov === 40);
    // Values from the configuration are held too.
    await page.evaluate(() => view.setView(-170, 80, 179));
    assert.deepEqual(await getView(page), { pan: -30, tilt: 10, fov: 100 });
    assert.deepEqual(problems, []);
    await page.close();
});

test("a full turn wraps round behind", async () => {
    const { page } = await openView((folder) => cubeEntry(folder, { pan: "170" }));
    for (let i = 0; i < 4; ++i)
        await page.keyboard.press("ArrowRight");
    assert.equal((await getView(page)).pan, -170);
    await assertCentre(page, Side[0], "behind, from the other side");
    await page.close();
});

test("the preview stands in for faces that do not load", async () => {
    const missing = Names.map((_, i) => i === 3 ? "Lxscene/hall/Ipad/missing.jpg" : `Lxscene/hall/Ipad/hall_${i}.jpg`);
    const { page, problems } = await openView((folder) => cubeEntry(folder, {}, missing), { expectLoaded: false });
    await page.waitForFunction(() => document.querySelectorAll(".LxFace img").length === 12);
    await assertCentre(page, Preview[2], "ahead, from the preview");
    assert.equal(await page.$eval(".LxPanoView", (e) => e.getAttribute("data-loaded")), null);
    assert.ok(problems.some((p) => p.includes("missing.jpg")), JSON.stringify(problems));
    await page.close();
});

test("a cylinder turns round its picture, the horizon at eye level", async () => {
    const { page, problems } = await openView((folder) => cylinderEntry(folder, "1"));
    const views = [[0, -10, Bands[0]], [0, 10, dim(Bands[0])], [90, -10, Bands[1]], [180, -10, Bands[2]],
                   [-90, 10, dim(Bands[3])]];
    for (const [pan, tilt, want] of views) {
        await page.evaluate((p, t) => view.setView(p, t, 60), pan, tilt);
        await assertCentre(page, want, `pan ${pan}, tilt ${tilt}`);
    }
    // Looking as far down as it goes, the picture fills the lower corners.
    await page.evaluate(() => view.setView(0, 90, 60));
    for (const [x, y] of [[20, 580], [780, 580]]) {
        const got = await colourAt(page, x, y);
        assert.ok(near(got, dim(Bands[0])), `lower corner (${x}, ${y}): ${hex(got)}`);
    }
    // No poles: the view stops at the picture's edge.
    await page.evaluate(() => view.setView(0, -90, 60));
    const top = (await getView(page)).tilt;
    assert.ok(top > -90 && top < -10, String(top));
    assert.deepEqual(problems, []);
    await page.close();
});

test("a flat picture moves in the plane, in its own pixels", async () => {
    const { page, problems } = await openView((folder) => cylinderEntry(folder, "3"));
    // The view's centre is the picture's pixel (360, 60): band 0, above the horizon.
    assert.deepEqual(await getView(page), { pan: 360, tilt: 60, fov: 100 });
    await assertCentre(page, Bands[0], "initial view");
    // 800 screen pixels show 100 picture pixels: 400 to the left moves 50 on.
    await page.mouse.move(600, 300);
    await page.mouse.down();
    await page.mouse.move(200, 300, { steps: 4 });
    await page.mouse.up();
    assert.equal((await getView(page)).pan, 410);
    await page.evaluate(() => view.setView(560, 200, 100));
    await assertCentre(page, dim(Bands[1]), "right, below");
    await page.evaluate(() => view.setView(5000, -50, 5000));
    assert.deepEqual(await getView(page), { pan: 720, tilt: 0, fov: 720 });
    // A view set before the picture has loaded is kept, held in the picture.
    const early = await page.evaluate(() => new Promise((resolve) => {
        view.destroy();
        const second = LxPanoView.create(document.getElementById("area"), testEntry, { size: "pc" });
        second.setView(500, 300, 200);
        const wait = () => second.root.getAttribute("data-loaded") ? resolve(second.getView()) : setTimeout(wait, 10);
        wait();
    }));
    assert.deepEqual(early, { pan: 500, tilt: 240, fov: 200 });
    assert.deepEqual(problems, []);
    await page.close();
});

test("a flat picture scaled down for the tour keeps the views of its own pixels", async () => {
    // The published picture is half the size of the author's: the view's
    // pixel (360, 60) of the original is (180, 30) of the picture shown.
    const { page, problems } = await openView((folder) => {
        const entry = cylinderEntry(folder, "3");
        entry.attributes.Lxpictureheight = "480";
        return entry;
    });
    assert.deepEqual(await getView(page), { pan: 360, tilt: 60, fov: 100 });
    await assertCentre(page, Bands[3], "initial view");
    // (600, 200) of the original lies ahead and above the horizon of the
    // picture shown; taken as its own pixel it would be right and below.
    await page.evaluate(() => view.setView(600, 200, 100));
    await assertCentre(page, Bands[0], "ahead, above");
    assert.deepEqual(problems, []);
    await page.close();
});

test("the small size shows the small pictures", async () => {
    const { page, problems } = await openView((folder) => {
        const entry = cubeEntry(folder);
        fs.mkdirSync(path.join(folder, "Lxscene", "hall", "Iphone"), { recursive: true });
        const small = Names.map((name, i) => {
            fs.writeFileSync(path.join(folder, "Lxscene", "hall", "Iphone", `hall_${i}.jpg`), png(32, 32, () => Preview[i]));
            return { attributes: { Lxtype: name, Lxpath: `Lxscene\\hall\\Iphone\\hall_${i}.jpg` } };
        });
        entry.Lximages.Lxmoblie = { Lximage: small };
        return entry;
    }, { size: "mobile" });
    await assertCentre(page, Preview[2], "ahead");
    assert.deepEqual(problems, []);
    await page.close();
});

test("a view taken down leaves nothing behind", async () => {
    const { page, problems } = await openView((folder) => cubeEntry(folder));
    await page.evaluate(() => view.destroy());
    assert.equal(await page.$(".LxPanoView"), null);
    await page.keyboard.press("ArrowRight");
    assert.deepEqual(await getView(page), { pan: 0, tilt: 0, fov: 60 });
    assert.deepEqual(problems, []);
    await page.close();
});

test("a malformed entry shows nothing and throws nothing", async () => {
    const { page, problems } = await openView(() => ({ Lximages: "x", PanoPoperty: [1, 2], attributes: null }),
                                              { expectLoaded: false });
    assert.deepEqual(await getView(page), { pan: 0, tilt: 0, fov: 90 });
    await page.keyboard.press("ArrowRight");
    assert.deepEqual(problems, []);
    await page.close();
});
