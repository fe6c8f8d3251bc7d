-- session
create table people (name varchar(30) not null, id integer, born date, wake time, ok boolean, score double, small smallint, ratio float, notes long varchar, primary key (id));
insert into people (id, name, born, wake, ok, score, small, ratio, notes) values (1, 'Ann', '1999-12-31', '7:05:09', 'true', 1.5, -7, 0.25, 'long note');
insert into people (id, name, born, ok, score) values ('0x2', 'bo''b', '2000-1-2', 'no', 12345678.9);
insert into people (name, id) values ([Cy], 3);
insert into people (id) values (4);
select * from people;
select name, id from people where id >= 2;
select [name] from people where name like '_o%';
select name from people where name not like 'a%';
select name from people where born < '2000-1-1' or score > 100;
select name, notes from people where notes is not null;
select id from people where wake is null;
-- session: update people set score = 2.5, small = 70000 where name = 'ANN'
-- session: select id, score, small from people
-- session: update people set id = 10 where id = 3
-- session
select id, name from people;
delete from people where id > 5;
select count(*) from people;
rollback;
select count(*) from people;
delete from people where id > 5;
commit;
insert into people (id, name) values (20, 'gone');
rollback;
select id from people;
-- session: alter table people add extra char(5) not null
-- session
select * from people where id = 1;
insert into people (id, name) values (30, 'no extra');
select count(*) from people;
insert into people (id, name, extra) values (30, 'has extra', 'x');
select id, extra from people where extra = 'X';
-- session: create table people (a integer)
-- session: create table t (b integer, a varchar)
-- session: insert into t (a, b) values ('x', 1)
-- session: select * from t
-- session: create table dt (d date, h time)
-- session: insert into dt (d) values ('2000/1/1')
-- session: insert into dt (h) values ('10')
-- session: insert into dt (h) values ('1:2:3:4')
-- session: insert into dt (d, h) values ('2000-2-30', '25:61')
-- session: select * from dt
-- session: select id from people order by id desc
