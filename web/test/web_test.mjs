// The web build in headless Chromium, as a phone (360 x 780 CSS px at DPR 3, touch, a mobile
// user agent): through the opening and the tutorial by touch, down with the on-screen arrows
// (two fingers at once), back to dock, the dock's save found again after a reload, the
// manifest installable, an offline start from the service worker, and the screen filled at
// 20:9 and 16:9. Every wait is on a state the page reports; the only clock is an overall
// safety limit. Usage: node web_test.mjs DIST_DIR [SHOT_DIR]
import { Browser } from './cdp.mjs';
import { decodePng } from './png.mjs';
import { serve } from '../tools/serve.mjs';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [dist, shots] = process.argv.slice(2);
if (!dist) { console.error('usage: node web_test.mjs DIST_DIR [SHOT_DIR]'); process.exit(2); }
const kSafetySeconds = Number(process.env.SEADIG_WEB_TEST_LIMIT || 480);

let browser, server, page;
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures++;
  return ok;
}
function must(ok, what, detail) {
  if (!check(ok, what, detail)) throw new Error('cannot go on after: ' + what);
}
const safety = setTimeout(async () => {
  console.log(`FAIL the whole test went past its safety limit of ${kSafetySeconds} s`);
  if (page) console.log(page.console.slice(-30).join('\n'));
  process.exit(1);
}, kSafetySeconds * 1000);

// Page-side helpers: waits counted in the game's own frames.
const kHelpers = `
window.__t = {
  frame: () => new Promise((r) => requestAnimationFrame(() => r())),
  async until(src, frames) {
    const pred = eval(src);
    for (let i = 0; i < frames; i++) {
      const d = window.seadigDump && seadigDump();
      if (d && pred(d)) return d;
      await __t.frame();
    }
    return null;
  },
  rect(name) {
    const s = Module._seadig_button_rect ? Module.ccall('seadig_button_rect', 'string', ['string'], [name]) : '';
    if (!s) return null;
    const [x, y, w, h] = s.split(' ').map(Number);
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { x: c.left + x + w / 2, y: c.top + y + h / 2 };
  },
};`;

async function helpers() { await page.eval(kHelpers); }
async function dump() { return page.eval('seadigDump()'); }
// The dump once `pred` (a JS arrow function over the dump, as text) holds, within `frames`.
async function until(pred, frames = 600) {
  return page.eval(`__t.until(${JSON.stringify(pred)}, ${frames})`);
}
async function buttonAt(name, frames = 600) {
  const ok = await until(`(d) => !!__t.rect(${JSON.stringify(name)})`, frames);
  return ok ? page.eval(`__t.rect(${JSON.stringify(name)})`) : null;
}
// Press and release in one go: both reach the game within one frame.
async function tap(p, id = 0) {
  await page.touch('touchStart', [{ ...p, id }]);
  await page.touch('touchEnd', []);
}
async function started() {
  await page.eval('window.seadigFirstFrame');
  await helpers();
}
function blackRows(png) {
  // Rows at the very top and bottom that are pure black all across: bars.
  const row = (y) => {
    for (let x = 0; x < png.w; x += 3) {
      const i = (y * png.w + x) * 4;
      if (png.px[i] > 8 || png.px[i + 1] > 8 || png.px[i + 2] > 8) return false;
    }
    return true;
  };
  let top = 0, bottom = 0;
  while (top < png.h && row(top)) top++;
  while (bottom < png.h && row(png.h - 1 - bottom)) bottom++;
  return { top, bottom };
}

try {
  server = await serve(dist, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  browser = await Browser.launch();
  page = await browser.newPage();
  await page.emulatePhone(360, 780, 3);
  await page.goto(url);
  page.url = url;
  await started();
  let d = await dump();
  must(d && d.scene === 'MainMenu', 'the main menu comes up', d && d.scene);

  // A phone's settings offer its motor (the desktop's hide the row).
  const settingsAt = await buttonAt('Settings');
  must(settingsAt, 'the Settings button can be pressed');
  await tap(settingsAt);
  const vibration = await buttonAt('Vibration', 120);
  check(!!vibration, 'the settings offer vibration on a phone');
  const done = await buttonAt('CloseSettings');
  must(done, 'the settings can be closed');
  await tap(done);
  await until(`(d) => !__t.rect('CloseSettings')`, 120);

  // A quick tap on Story (press and release in one frame).
  const story = await buttonAt('Story');
  must(story, 'the Story button can be pressed');
  await tap(story);
  d = await until(`(d) => d.scene !== 'MainMenu'`);
  must(d && d.scene === 'StoryStart', 'a tap on Story starts the story', d && d.scene);
  if (shots) {
    await until(`(d) => d.frame < 0`, 90);  // the first line typed on
    writeFileSync(join(shots, 'web-opening-360x780.png'), await page.screenshot());
  }

  // Tap through the opening and the tutorial: each tap once the line is out.
  const free = await page.eval(`(() => { const c = document.getElementById('canvas').getBoundingClientRect(); return { x: c.left + c.width / 2, y: c.top + c.height * 0.45 }; })()`);
  let taps = 0, tutorial = false;
  for (; taps < 80; taps++) {
    d = await dump();
    if (d.scene === 'Game' && d.dialog && d.dialog.open) tutorial = true;
    if (tutorial && d.scene === 'Game' && !d.dialog.open && d.commander && d.commander.done) break;
    const before = JSON.stringify([d.scene, d.commander && d.commander.index, d.dialog && d.dialog.open]);
    if (process.env.SEADIG_WEB_TEST_DEBUG) console.log(taps, d.scene, JSON.stringify(d.commander), JSON.stringify(d.dialog));
    await tap(free);
    // The tap counts, or the line was still being written: then the next one.
    await until(`(d) => JSON.stringify([d.scene, d.commander && d.commander.index, d.dialog && d.dialog.open]) !== ${JSON.stringify(before)}`, 150);
  }
  must(tutorial && d.scene === 'Game' && !d.dialog.open, 'the opening and the tutorial are tapped through into the game', `${taps} taps`);
  check(d.submarine && d.submarine.x === 0 && d.submarine.y === 0, 'the submarine starts on the mothership spot');

  if (shots) writeFileSync(join(shots, 'web-game-360x780.png'), await page.screenshot());

  // The page hidden (what the page does on visibilitychange): the pause menu is up on return.
  // Escape on the keyboard resumes; the phone's Back gesture pauses again, Escape resumes.
  await page.eval('Module._seadig_suspend()');
  await page.eval('Module._seadig_resume()');  // and shown again
  d = await until(`(d) => d.widgets.pausePanel && d.widgets.pausePanel.shown`, 120);
  check(!!d && d.timeScale === 0, 'a hidden page pauses the game: the pause menu is up on return');
  const key = async (type) => page.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27, nativeVirtualKeyCode: 27 });
  await key('keyDown'); await key('keyUp');
  d = await until(`(d) => !d.widgets.pausePanel.shown`, 120);
  check(!!d && d.timeScale > 0, 'Escape on the keyboard resumes');
  await page.eval('history.back()');
  d = await until(`(d) => d.widgets.pausePanel.shown`, 120);
  check(!!d && (await page.eval('location.href')) === page.url, 'the Back gesture pauses instead of leaving the page');
  await key('keyDown'); await key('keyUp');
  d = await until(`(d) => !d.widgets.pausePanel.shown`, 120);
  must(!!d, 'and Escape resumes again');

  // Down with a finger held on the arrow; a second finger taps Right meanwhile, the first
  // still holding.
  const down = await buttonAt('Down');
  const right = await buttonAt('Right');
  must(down && right, 'the on-screen arrows are there');
  await page.touch('touchStart', [{ ...down, id: 0 }]);
  d = await until(`(d) => d.submarine.targetY <= -2`, 1500);
  check(!!d, 'holding the Down arrow drives the submarine down', d && `to ${d.submarine.targetY}`);
  await page.touch('touchStart', [{ ...down, id: 0 }, { ...right, id: 1 }]);
  d = await until(`(d) => d.submarine.targetX === 1`, 1500);
  await page.touch('touchEnd', []);
  check(!!d, 'a second finger on Right moves it while the first still holds Down');
  d = await until(`(d) => d.submarine.atRest`, 1500);
  check(d && d.submarine.y <= -2, 'the submarine went down', d && `at ${d.submarine.x}, ${d.submarine.y}`);

  // Back to the shaft and up it: it docks on the mothership spot.
  async function holdUntil(name, pred, frames) {
    const b = await buttonAt(name);
    if (!b) return null;
    await page.touch('touchStart', [{ ...b, id: 0 }]);
    const r = await until(pred, frames);
    await page.touch('touchEnd', []);
    return r;
  }
  d = await dump();
  if (d.submarine.x !== 0) {
    await holdUntil(d.submarine.x > 0 ? 'Left' : 'Right', `(d) => d.submarine.targetX === 0`, 1500);
    await until(`(d) => d.submarine.atRest`, 1500);
  }
  if (process.env.SEADIG_WEB_TEST_DEBUG) console.log(JSON.stringify((await dump()).submarine));
  d = await holdUntil('Up', `(d) => d.widgets.mothershipMenu && d.widgets.mothershipMenu.shown`, 3000);
  must(d, 'back up on the mothership spot, the submarine docks');
  await page.eval('seadigSaved()');
  const saved = (await dump()).store;
  check(saved && 'motherCap' in saved, 'the dock saved the game', saved && Object.keys(saved).length + ' keys');

  // A reload: the dock's save is there.
  await page.reload();
  await started();
  d = await dump();
  const keys = Object.keys(saved);
  const same = keys.filter((k) => JSON.stringify(d.store[k]) === JSON.stringify(saved[k]));
  check(same.length === keys.length, 'after a reload the dock\'s save is there', `${same.length} of ${keys.length} keys`);

  // A second tab on the same store stays out of it and says why.
  const second = await browser.newPage();
  await second.goto(url);
  const state = await second.eval(`new Promise((r) => { const f = () => window.seadigState ? r(window.seadigState) : requestAnimationFrame(f); f(); })`);
  const note = await second.eval(`document.getElementById('note').textContent`);
  check(state === 'elsewhere' && /open in another tab/.test(note), 'a second tab says the game is open elsewhere', state);
  await browser.send('Target.closeTarget', { targetId: second.targetId });

  // Installable: the manifest, its icons and the service worker.
  await page.eval('navigator.serviceWorker.ready.then(() => true)');
  const inst = await page.send('Page.getInstallabilityErrors');
  check(inst.installabilityErrors.length === 0, 'the page is installable',
    inst.installabilityErrors.map((e) => e.errorId).join(', '));
  const man = await page.send('Page.getAppManifest');
  check(man.errors.length === 0 && /"portrait"/.test(man.data || ''), 'the manifest is clean and portrait',
    man.errors.map((e) => e.message).join('; '));

  // Offline: the server stops, the page starts again from the service worker's cache.
  await page.eval(`navigator.serviceWorker.controller ? true : new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', () => r(true)))`);
  await new Promise((r) => server.close(r));
  server = null;
  await page.reload();
  await started();
  d = await dump();
  check(d && d.scene === 'MainMenu' && d.store && 'motherCap' in d.store, 'with no server the game starts from its offline copy, save and all');

  // The whole screen at 20:9 and 16:9: no bars.
  for (const [w, h, name] of [[360, 800, '20x9'], [360, 640, '16x9']]) {
    await page.emulatePhone(w, h, 3);
    await until(`(d) => d.frame > 0`, 5);
    await page.eval('__t.frame().then(__t.frame).then(__t.frame)');
    const shot = await page.screenshot();
    if (shots) writeFileSync(join(shots, `web-${name}.png`), shot);
    const png = decodePng(shot);
    const bars = blackRows(png);
    check(png.w === w * 3 && png.h === h * 3 && bars.top === 0 && bars.bottom === 0,
      `the screen is filled at ${name}`, `${png.w}x${png.h}, black rows ${bars.top} top, ${bars.bottom} bottom`);
  }
  // A damaged store: set aside (never deleted), the game plays on from the last good copy or
  // afresh, the console says so.
  await page.eval(`(() => {
    const dir = '/libsdl/Seadig/Seadig/';
    for (const f of ['seadig.db-wal', 'seadig.db-shm']) { try { FS.unlink(dir + f); } catch (e) {} }
    FS.writeFile(dir + 'seadig.db', 'this is not a database, not at all; '.repeat(200));
    return new Promise((r) => FS.syncfs(false, () => r(true)));
  })()`);
  await page.reload();
  await started();
  d = await dump();
  const files = await page.eval(`FS.readdir('/libsdl/Seadig/Seadig/')`);
  const told = page.console.some((l) => /damaged/.test(l) && /set aside/.test(l));
  check(d.scene === 'MainMenu' && files.some((f) => /damaged/.test(f)) && told,
    'a damaged store is set aside and the game starts, with a word on the console', files.join(' '));

  // The attract mode: the autopilot plays from the main menu on its own.
  await page.goto(url + '?autoplay');
  await started();
  d = await until(`(d) => d.scene !== 'MainMenu'`, 1800);
  check(!!d, '?autoplay plays on its own', d && d.scene);

  const errors = page.console.filter((l) => /^(error|exception)/.test(l) && !/damaged/.test(l));
  check(errors.length === 0, 'nothing went wrong on the page\'s console', errors.slice(0, 3).join(' | '));
} catch (e) {
  failures++;
  console.log('FAIL ' + e.message);
  if (page) console.log(page.console.slice(-20).join('\n'));
} finally {
  clearTimeout(safety);
  if (browser) await browser.close();
  if (server) server.close();
}
console.log(failures ? `web test: ${failures} failed` : 'web test: all passed');
process.exit(failures ? 1 : 0);
