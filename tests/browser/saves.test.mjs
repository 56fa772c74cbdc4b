// Saves as a phone's browser keeps them: the tab closed at any moment after a claim (the game
// gets its pagehide, nothing more) and the game opened again in a new tab.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { startServer, launch, GamePage, solve } from './browser.js';

let server;
let chromium;

before(async () => {
  server = await startServer();
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  server?.stop();
});

test('a tab closed 0.2, 0.5, 1, 2 or 5 s after a claim comes back with the claimed balance and the next level', async () => {
  const context = await chromium.browser.createBrowserContext();
  let game = await GamePage.open(context, server.url);
  // One level a closing, on one storage: levels 1 to 5, the last with its adverts between walls.
  for (const [i, seconds] of [0.2, 0.5, 1, 2, 5].entries()) {
    const level = i + 1;
    const start = await game.until('the main screen', (p) => p.widget.drawn, 'Canvas/Main/Play');
    assert.equal((await game.probe('Canvas/Hud/LevelText')).widget.text, `Level ${level}`);
    await game.tap('Canvas/Main/Play');
    await game.playLevel(solve(`content/Resources/Levels_0/${String(level).padStart(4, '0')}.json`));
    const claimed = await game.takeReward({ until: (p) => p.gems > start.gems });
    await sleep(seconds * 1000);
    assert.deepEqual(game.errors, []);
    await game.page.close();

    game = await GamePage.open(context, server.url);
    assert.equal(await game.notice(), '', `the game starts again after the tab closed ${seconds} s after the claim`);
    const back = await game.until('the main screen in the new tab', (p) => p.widget.drawn, 'Canvas/Main/Play');
    assert.equal(back.gems, claimed.gems, `the tab closed ${seconds} s after the claim kept the claimed balance`);
    assert.equal((await game.probe('Canvas/Hud/LevelText')).widget.text, `Level ${level + 1}`);
  }
  await context.close();
});
