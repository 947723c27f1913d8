-- The simulated bench's tensile-test plan and one sample on it, in a database that holds the
-- bench's station (simbench-station.sql). Read by tools/simbench.sh and the black-box tests.

-- Plan "Zugversuch Simulation": run mode 9 (one move, then the force is watched; the plan
-- editor offers it and keeps one curve for it), one curve, X = channel B (travel), Y = force.
-- START moves the crosshead 10 mm at 1 mm/s; recording starts at 5 N; the curve ends when
-- the force falls by half from one reading to the next (the break), at 7.5 mm or after 120 s.
-- Options (KurveNach, 1-based): 13 back to the reference point after the test (at 50 mm/s,
-- Num4), 14 and 15 statistics shown, 18 the maximum is judged against its window
-- 440 .. 470 N (specimens vary by +-10 %). "Kurven" overlays up to 20 curves of the sample
-- (Num1). The captions of the switch results hold what the plan editor gives empty ones, so
-- that looking at the plan in the editor changes nothing of it.
INSERT INTO MessArt (Bezeichnung, Reihen, KurveNach, YaxTypeCode, XaxTypeCode, YaxScaleCode, XaxScaleCode,
    KraftModus, MessRichtung, StartKraft, StopKraft, StartZeit, StopZeit, StartWeg, StopWeg, MinWerte, MaxWerte,
    Num3, Int2, Int3, Int4, Prozent, X1kanalCode, Speed, MessTakt, Step, Num4, MaxL, MaxU, Num1,
    LabEinY, LabAusY, LabEinX, LabAusX)
VALUES ('Zugversuch Simulation', 1, '00000000000011100100000000000000000000000000000000000000000000000000000000000000',
    1, 2, 1, 2, 9, 1, 5, 1000, 0, 120, 0, 7.5, -1, 10001,
    1, 1, 0, 0, 50, 3, 1, 50, 10, 50, 440, 470, 20,
    'Ergebnis', 'Ergebnis', 'Ergebnis', 'Ergebnis');

-- One sample on the plan, not yet measured, with the plan's limits copied as choosing the
-- plan in the sample header copies them.
INSERT INTO skalen (SkalaID, ChargenNr, MessArtCode, PrueferCode, Bemerk)
SELECT 'SIM-0001', 'CH-1', Code, 1, 'Simulierter Prüfstand' FROM MessArt WHERE Bezeichnung = 'Zugversuch Simulation';
INSERT INTO MArtSkal (MainID, SkalaID, TextGraphX, TextGraphY, StopKraft, StopZeit, StopWeg, StartKraft, StartZeit,
    StartWeg, MaxWerte, MinWerte, Sollwert, UTolA, UTolB, OTolA, OTolB)
SELECT s.MainID, s.SkalaID, p.TextGraphX, p.TextGraphY, p.StopKraft, p.StopZeit, p.StopWeg, p.StartKraft, p.StartZeit,
    p.StartWeg, p.MaxWerte, p.MinWerte, p.Sollwert, p.UTolA, p.UTolB, p.OTolA, p.OTolB
FROM skalen s JOIN MessArt p ON p.Code = s.MessArtCode WHERE s.SkalaID = 'SIM-0001';
