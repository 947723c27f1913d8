-- The simulated bench in a copy of the delivered database: the station's settings record,
-- a tensile-test plan and one sample on it. Read by tools/simbench.sh and the black-box tests.
--
-- Station: force gauge on COM 5 and travel sensor on COM 6, both device code 24 (streams one
-- value a line) at 9600 baud (BaudTxt code 4); motor controller type 1 on COM 7. Reserve
-- positions: 1 hints, 3 motor connected, 6 large result panel, 9 second channel used.
UPDATE SetUpSt SET CodeGeraet = 24, CodeCOM = 5, CodeBaud = 4, CodeGeraet2 = 24, CodeCOM2 = 6, CodeBaud2 = 4,
    MotorCom = 7, MotorTyp = 1, MaxKraft = 1000, Reserve = '101001001000000000000000000000';

-- Plan "Zugversuch Simulation": run mode 2 (one move, then the force is watched), one curve,
-- X = channel B (travel), Y = force. START moves the crosshead 10 mm at 1 mm/s; recording
-- starts at 5 N; the curve ends when the force falls by half from one reading to the next
-- (the break), at 7.5 mm or after 120 s. Options (KurveNach, 1-based): 13 back to the
-- reference point after the test (at 50 mm/s, Num4), 14 and 15 statistics shown, 18 the
-- maximum is judged against its window 440 .. 470 N (specimens vary by +-10 %).
INSERT INTO MessArt (Bezeichnung, Reihen, KurveNach, YaxTypeCode, XaxTypeCode, YaxScaleCode, XaxScaleCode,
    KraftModus, MessRichtung, StartKraft, StopKraft, StartZeit, StopZeit, StartWeg, StopWeg, MinWerte, MaxWerte,
    Num3, Int2, Int3, Int4, Prozent, X1kanalCode, Speed, MessTakt, Step, Num4, MaxL, MaxU)
VALUES ('Zugversuch Simulation', 1, '00000000000011100100000000000000000000000000000000000000000000000000000000000000',
    1, 2, 1, 2, 2, 1, 5, 1000, 0, 120, 0, 7.5, -1, 10001,
    1, 1, 0, 0, 50, 3, 1, 50, 10, 50, 440, 470);

-- One sample on the plan, not yet measured, with the plan's limits copied as choosing the
-- plan in the sample header copies them.
INSERT INTO skalen (SkalaID, ChargenNr, MessArtCode, PrueferCode, Bemerk)
SELECT 'SIM-0001', 'CH-1', Code, 1, 'Simulierter Prüfstand' FROM MessArt WHERE Bezeichnung = 'Zugversuch Simulation';
INSERT INTO MArtSkal (MainID, SkalaID, TextGraphX, TextGraphY, StopKraft, StopZeit, StopWeg, StartKraft, StartZeit,
    StartWeg, MaxWerte, MinWerte, Sollwert, UTolA, UTolB, OTolA, OTolB)
SELECT s.MainID, s.SkalaID, p.TextGraphX, p.TextGraphY, p.StopKraft, p.StopZeit, p.StopWeg, p.StartKraft, p.StartZeit,
    p.StartWeg, p.MaxWerte, p.MinWerte, p.Sollwert, p.UTolA, p.UTolB, p.OTolA, p.OTolB
FROM skalen s JOIN MessArt p ON p.Code = s.MessArtCode WHERE s.SkalaID = 'SIM-0001';
