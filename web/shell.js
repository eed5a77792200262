// The page around the game: the store in the browser's storage, the phone's life cycle, touch
// and the Back gesture, installing and working offline.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has('autoplay')) args.push('--autoplay');
  if (params.has('developer-keys')) args.push('--developer-keys');
  const canvas = document.getElementById('canvas');
  const note = document.getElementById('note');
  const kStoreRoot = '/libsdl';  // where SDL_GetPrefPath puts the store in this build

  function showNote(text) {
    note.textContent = text;
    note.classList.add('shown');
  }

  // One tab writes the store at a time; a second one says so and stays out of it.
  function takeStore() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('seadig-store', { ifAvailable: true }, (lock) => {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise(() => {});  // held for the life of the page
      }).catch(() => resolve(true));
    });
  }

  // Saving: each frame whose commit wrote something hands the store on; one hand-over runs
  // at a time and at most one more waits (it takes everything written by then).
  const store = { busy: false, queued: false, done: 0, failed: 0, waiters: [], latencies: [] };
  let askedAt = [];  // when each frame not yet in a hand-over asked
  function sync() {
    askedAt.push(performance.now());
    if (store.busy) { store.queued = true; return; }
    handOver();
  }
  function handOver() {
    store.busy = true;
    store.queued = false;
    const covered = askedAt;
    askedAt = [];
    FS.syncfs(false, (err) => {
      store.busy = false;
      if (err) { store.failed++; console.error('seadig: could not save to the browser\'s storage', err); }
      store.done++;
      // How long each frame's saves waited to be in storage (the last hundred).
      const now = performance.now();
      for (const t of covered) store.latencies.push(now - t);
      if (store.latencies.length > 100) store.latencies.splice(0, store.latencies.length - 100);
      if (store.queued) { handOver(); return; }
      const w = store.waiters;
      store.waiters = [];
      w.forEach((f) => f());
    });
  }
  // Resolves once every save asked for so far is in the browser's storage.
  window.seadigSaved = function () {
    if (!store.busy && !store.queued) return Promise.resolve(store.done);
    return new Promise((r) => store.waiters.push(() => r(store.done)));
  };
  window.seadigStore = store;
  window.seadigDump = function () {
    if (!Module._seadig_dump) return null;
    const s = UTF8ToString(Module._seadig_dump());
    return s ? JSON.parse(s) : null;
  };

  let frames = 0;
  const Module = window.Module = {
    canvas: canvas,
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    seadigSync: sync,
    preRun: [function () {
      Module.addRunDependency('seadig-store');
      takeStore().then((mine) => {
        if (!mine) {
          window.seadigState = 'elsewhere';
          showNote('Seadig is already open in another tab or window. Close it there to play here.');
          return;  // the game never starts in this tab
        }
        FS.mkdir(kStoreRoot);
        FS.mount(IDBFS, {}, kStoreRoot);
        FS.syncfs(true, (err) => {
          if (err) console.error('seadig: could not read the saved game', err);
          Module.removeRunDependency('seadig-store');
        });
      });
    }],
    onRuntimeInitialized: function () { window.seadigState = 'running'; },
    onAbort: function (what) { showNote('Seadig stopped: ' + what); },
  };
  window.seadigFirstFrame = new Promise((resolve) => {
    Module.seadigFrame = () => { window.seadigFirstFrameAt = performance.now(); resolve(); };
  });

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // Keep the screen awake while playing.
  let wake = null;
  function stayAwake() {
    if (!navigator.wakeLock || wake || document.hidden) return;
    navigator.wakeLock.request('screen').then((l) => {
      wake = l;
      l.addEventListener('release', () => { wake = null; });
    }).catch(() => {});
  }

  // The first touch or key: sound may start, the Back gesture gets its history entry.
  let started = false;
  function firstGesture() {
    if (started) return;
    started = true;
    if (Module._seadig_start_audio) Module._seadig_start_audio();
    history.pushState({ seadig: true }, '');
    stayAwake();
  }
  for (const ev of ['touchend', 'pointerup', 'keydown', 'mousedown', 'touchstart'])
    window.addEventListener(ev, firstGesture, { capture: true, passive: true });
  // Back closes the topmost panel or pauses, instead of leaving the page.
  window.addEventListener('popstate', () => {
    history.pushState({ seadig: true }, '');
    if (Module._seadig_back) Module._seadig_back();
  });

  // Hidden (home button, a call, another tab): pause, go quiet, save.
  function away() {
    if (Module._seadig_suspend) Module._seadig_suspend();
    if (window.SDL2 && SDL2.audioContext && SDL2.audioContext.state === 'running')
      SDL2.audioContext.suspend().catch(() => {});
    if (window.FS && Module._seadig_suspend) sync();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) { away(); return; }
    if (Module._seadig_resume) Module._seadig_resume();
    if (window.SDL2 && SDL2.audioContext && started) SDL2.audioContext.resume().catch(() => {});
    stayAwake();
  });
  window.addEventListener('pagehide', away);

  // No page scroll, zoom, selection or long-press menu.
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('dblclick', stop);

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('seadig: no offline copy', e));
})();
