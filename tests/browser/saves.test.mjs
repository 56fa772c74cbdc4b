// Saves as a phone's browser keeps them: the tab closed at any moment after a claim (the game
// gets its pagehide, nothing more) and the game opened again in a new tab.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { servedGame, GamePage, solve } from './browser.js';

const served = servedGame();

test('a tab closed 0.2, 0.5, 1, 2 or 5 s after a claim comes back with the claimed balance and the next level', async () => {
  const context = await served.browser.createBrowserContext();
  let game = await GamePage.open(context, served.url);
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

    game = await GamePage.open(context, served.url);
    assert.equal(await game.notice(), '', `the game starts again after the tab closed ${seconds} s after the claim`);
    const back = await game.until('the main screen in the new tab', (p) => p.widget.drawn, 'Canvas/Main/Play');
    assert.equal(back.gems, claimed.gems, `the tab closed ${seconds} s after the claim kept the claimed balance`);
    assert.equal((await game.probe('Canvas/Hud/LevelText')).widget.text, `Level ${level + 1}`);
  }

  // From level 4 on the main screen plays the cross-promotion clips, downloaded to the saved data
  // and pulled picture by picture from a video element into the panel's texture.
  const panel = await game.until('the cross-promotion panel', (p) => p.widget.drawn && p.widget.text !== '',
    'Canvas/Main/UiVextVideo/Surface/Name');
  const surface = await game.until('the clip on the panel', (p) => p.widget.reach, 'Canvas/Main/UiVextVideo/Surface');
  const [clip] = await game.clips();
  assert.ok(clip && clip.state === 1 && clip.width > 0 && clip.height > 0, `the clip is prepared: ${JSON.stringify(clip)}`);
  const before = await game.pixelsAround(surface.widget.reach, 24);
  await game.page.waitForFunction((n) => [...Module.facadiaVideos.open.values()].some((c) => c.pictures > n + 30),
    { timeout: 30000, polling: 50 }, clip.pictures);
  assert.notDeepEqual(await game.pixelsAround(surface.widget.reach, 24), before, `the clip "${panel.widget.text}" moves on the panel`);
  assert.deepEqual(game.errors, []);
  await context.close();
});
